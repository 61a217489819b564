#pragma once

// The evacuation data as the page's form holds it: texts as typed, read back into the data
// with a Dutch problem for every text the calculation cannot use.

#include "input/evacuation_data.hpp"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quarvelix::evacuation {

struct ExitFields {
    QString name;
    QString width; // clear width in m, as typed
    ExitKind kind = ExitKind::enkele_deur;

    bool operator==(const ExitFields&) const = default;
};

struct EvacuationForm {
    EvacuationMethod method = EvacuationMethod::capaciteit;
    QStringList numbers; // one text per number_keys(), in their order; empty: not filled in
    bool largest_exit_unavailable = false;
    std::vector<ExitFields> exits;

    bool operator==(const EvacuationForm&) const = default;
};

// The form of a project's data; without data every field is empty.
EvacuationForm form_from_data(const std::optional<EvacuationData>& data, QChar separator);

// What a number field shows while it is empty: the value the data takes then, or nothing for a
// value that must be filled in.
QString default_text(std::size_t number_index, QChar separator);

struct FormReading {
    std::optional<EvacuationData> data; // none for an empty form: the project has no data
    QStringList problems;               // texts that are no number, then the data's own checks
    bool readable = true;               // every text was used as typed
};

// The data a form stands for. An empty number field takes the data's default (a required one
// stays missing); a text that is no number, or a non-whole number of persons, keeps the value of
// `previous` and is named in the problems. Names are kept without surrounding blanks, as the
// file reads them back. Either separator is read.
FormReading read_form(const EvacuationForm& form, const std::optional<EvacuationData>& previous,
                      QChar separator);

} // namespace quarvelix::evacuation
