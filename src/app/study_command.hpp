#pragma once

#include <QStringList>
#include <QTextStream>

namespace quarvelix {

// --studie STUDIE.json [--uitvoer MAP] [--opslaan UIT.vul] [--deel K/N] [--decimaalteken , | .]
// and --samenvoegen MAP... --uitvoer MAP. Without --decimaalteken numbers are read and
// written with `default_separator`. Returns the exit status.
int run_study_command(const QStringList& arguments, QChar default_separator, QTextStream& out,
                      QTextStream& err);

} // namespace quarvelix
