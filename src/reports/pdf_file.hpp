#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <vector>

namespace quarvelix {

// A PDF that could not be read or put together; the text says why (not shown to the user).
class PdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The number of pages of a PDF file's bytes; 0 when the bytes are not a readable PDF.
int pdf_page_count(const QByteArray& bytes);

struct PdfParts {
    QByteArray drawn;                // the pages drawn by the report document
    bool keep_drawn = true;          // false: the drawn document is only the blank first page
    std::vector<QByteArray> figures; // figure files appended in order, all their pages
    QByteArray footers;              // one page per appended page, laid over it
};

// Puts the parts together and gives every file the same finish: document information
// (Subject "Berekening quarvelix", Keywords "Quarvelix", Creator and Producer "Veltrano bv",
// empty Title and Author), the viewer opens page 1 fitted whole, compressed streams.
// Throws PdfError.
QByteArray finish_pdf(const PdfParts& parts);

} // namespace quarvelix
