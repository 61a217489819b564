#pragma once

#include "engine/scenario.hpp"
#include "input/messages.hpp"
#include "input/string_grid.hpp"

#include <QByteArray>
#include <QString>

namespace quarvelix {

struct Project;

// One variant as the engine needs it.
struct VariantReading {
    bool accepted = true; // false: a large hall without the installations it needs
    engine::Scenario scenario;
    engine::SprinklerData sprinkler;
    engine::AdjacentSpace space; // all 0 when the fire is in the hall or the room is unknown
};

// Reads column `column` of rekengrid (and, for a fire outside the hall, the room it names).
// A refused large hall is reported through `messages`; reading still completes.
// Throws ConversionError on a numeric cell that is not a number.
VariantReading read_variant(const StringGrid& rekengrid, const StringGrid& ruimtegrid, int column,
                            QChar separator, Messages& messages);
VariantReading read_variant(const Project& project, int column, Messages& messages);

// A hash of every text the reader takes for the variant in `column` (its own cells and those
// of the room it burns in) and of the numbers it makes of them: equal fingerprints give equal
// engine input. Reads without messages and never throws.
QByteArray input_fingerprint(const StringGrid& rekengrid, const StringGrid& ruimtegrid, int column,
                             QChar separator);

// Fills `space` from the first column of ruimtegrid whose name equals `name` exactly. When
// there is none, shows a message, resets `space` and returns false.
// Throws ConversionError on a numeric cell that is not a number.
bool lees_aangrenzend(const StringGrid& ruimtegrid, const QString& name, QChar separator,
                      engine::AdjacentSpace& space, Messages& messages);

} // namespace quarvelix
