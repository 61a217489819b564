#pragma once

#include "input/project.hpp"

class QObject;

namespace quarvelix {

class BelongingResults;
class GridModel;

// An edit of a variant column makes its results stale: they are emptied and the variant is
// calculated again by the next command.
void variant_cell_edited(Project& project, int col);
// An edit of a room column makes the variants that burn there stale at the next command.
void room_cell_edited(Project& project, int col);

// The variant grid as the window shows it: result cells only while their results belong to
// the inputs beside them, result and heading rows read-only, an edit makes its variant stale.
GridModel* make_rekengrid_model(Project& project, const BelongingResults& belonging,
                                QObject* parent);

} // namespace quarvelix
