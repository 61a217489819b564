#pragma once

#include <QString>

namespace quarvelix {

// The version code in the caption and the about box.
inline const QString version_code = QStringLiteral("R27c");

} // namespace quarvelix
