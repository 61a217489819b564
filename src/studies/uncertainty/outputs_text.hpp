#pragma once

#include "studies/uncertainty/uncertainty.hpp"

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace quarvelix::uncertainty {

// The header of monsters.tsv (and of the sample lines in a part), with its line end.
std::string monsters_header(const std::vector<StudyTarget>& targets, bool with_escape);
// One sample's line of monsters.tsv, with its line end.
std::string sample_line(const SampleRecord& record, bool with_escape);
std::vector<std::string_view> split_tabs(std::string_view line);

// Writes `text` into `path` whole or not at all; empty on success, else the Dutch message.
QString write_text_file(const QString& path, const std::string& text);

} // namespace quarvelix::uncertainty
