#pragma once

#include <QStringList>
#include <QTextStream>

namespace quarvelix {

// --studie STUDIE.json [--uitvoer MAP] [--opslaan UIT.vul] [--deel K/N] [--decimaalteken , | .]
// and --samenvoegen MAP... --uitvoer MAP. Returns the exit status.
int run_study_command(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace quarvelix
