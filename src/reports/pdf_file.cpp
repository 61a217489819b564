/*
 * Uses qpdf to count the pages of a PDF held in memory and to join drawn pages, figure files and
 * footer pages into one file. finish_pdf appends the figure pages to the drawn ones, drops the
 * drawn ones if asked, stamps one footer page on each appended page, and only then sets the
 * document information and the opening view. Every source stays loaded until the writer is done.
 * Failures inside qpdf surface as exceptions, which become 0 pages or a PdfError.
 */
#include "reports/pdf_file.hpp"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace quarvelix {

namespace {

// qpdf keeps a pointer to the bytes, so they must outlive the QPDF object.
std::unique_ptr<QPDF> load(const QByteArray& bytes, const char* description) {
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    // Throws when the bytes cannot be parsed; both callers catch it. The description only serves
    // to name the input in qpdf's error texts.
    pdf->processMemoryFile(description, bytes.constData(), static_cast<size_t>(bytes.size()));
    return pdf;
}

QPDFObjectHandle text_value(const char* text) {
    return QPDFObjectHandle::newUnicodeString(text);
}

void set_document_information(QPDF& pdf) {
    // The trailer's /Info entry has to be a reference, hence an indirect object instead of a plain
    // dictionary.
    QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    info.replaceKey("/Title", text_value(""));
    info.replaceKey("/Author", text_value(""));
    info.replaceKey("/Subject", text_value("Berekening quarvelix"));
    info.replaceKey("/Keywords", text_value("Quarvelix"));
    info.replaceKey("/Creator", text_value("Veltrano bv"));
    info.replaceKey("/Producer", text_value("Veltrano bv"));
    pdf.getTrailer().replaceKey("/Info", info);
}

// Runs after pages are added and removed, since the action refers to the page object that is first
// at that moment.
void set_open_action(QPDF& pdf) {
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (pages.empty())
        return;
    QPDFObjectHandle action = QPDFObjectHandle::newArray();
    action.appendItem(pages.front().getObjectHandle());
    action.appendItem(QPDFObjectHandle::newName("/Fit"));
    pdf.getRoot().replaceKey("/OpenAction", action);
}

// Lays page `footer` of another file over `page`, scaled into the page's box.
void stamp(QPDF& pdf, QPDFPageObjectHelper page, QPDFPageObjectHelper footer) {
    // qpdf does not let objects of one file be used in another, so the footer's form is copied
    // into this file first.
    QPDFObjectHandle form = pdf.copyForeignObject(footer.getFormXObjectForPage());
    // With true, resources that are inherited or shared are copied to this page, so that the entry
    // added below does not end up in other pages' dictionary.
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.getObjectHandle().replaceKey("/Resources", resources);
    }
    if (!resources.getKey("/XObject").isDictionary())
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    int suffix = 1;
    // Takes the first free name: a page that already uses /Fx1 gets /Fx2.
    const std::string name = resources.getUniqueResourceName("/Fx", suffix);
    resources.getKey("/XObject").replaceKey(name, form);
    // The three flags undo the page's own rotation and scale, and let the footer shrink or grow to
    // fit a figure page of another size.
    const std::string content =
        "q\n" +
        page.placeFormXObject(form, name, page.getTrimBox().getArrayAsRectangle(), true, true,
                              true) +
        "\nQ\n";
    // The page's own content is wrapped first, so a state it leaves open does not move the
    // footer.
    page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n"), true);
    // Together the streams read q, page content, Q, then the footer between its own q and Q.
    page.addPageContents(QPDFObjectHandle::newStream(&pdf, "Q\n" + content), false);
}

} // namespace

// A readable PDF without pages gives 0 as well, so callers can treat 0 as nothing to merge.
int pdf_page_count(const QByteArray& bytes) {
    try {
        const std::unique_ptr<QPDF> pdf = load(bytes, "figuur");
        return static_cast<int>(QPDFPageDocumentHelper(*pdf).getAllPages().size());
    } catch (const std::exception&) {
        return 0;
    }
}

QByteArray finish_pdf(const PdfParts& parts) {
    try {
        const std::unique_ptr<QPDF> pdf = load(parts.drawn, "rapport");
        QPDFPageDocumentHelper pages(*pdf);
        std::vector<QPDFPageObjectHelper> drawn = pages.getAllPages();
        // Index of the first appended page. Without figures the drawn pages stay even if
        // keep_drawn is false, as a PDF needs at least one page.
        const std::size_t kept = parts.keep_drawn || parts.figures.empty() ? drawn.size() : 0;
        std::vector<std::unique_ptr<QPDF>> figures;
        for (const QByteArray& bytes : parts.figures) {
            figures.push_back(load(bytes, "figuur"));
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*figures.back()).getAllPages())
                pages.addPage(page, false);
        }
        if (kept == 0)
            for (QPDFPageObjectHelper& page : drawn)
                pages.removePage(page);

        // Copied objects read their streams from the source when written: sources live on.
        std::unique_ptr<QPDF> footers;
        if (!parts.figures.empty()) {
            footers = load(parts.footers, "voetregels");
            const std::vector<QPDFPageObjectHelper> footer_pages =
                QPDFPageDocumentHelper(*footers).getAllPages();
            std::vector<QPDFPageObjectHelper> all = pages.getAllPages();
            // Three drawn pages and three appended ones put footers 0 to 2 on pages 3 to 5. With
            // kept at 0 they start at page 0.
            for (std::size_t i = 0; i < footer_pages.size() && kept + i < all.size(); ++i)
                stamp(*pdf, all[kept + i], footer_pages[i]);
        }
        set_document_information(*pdf);
        set_open_action(*pdf);

        QPDFWriter writer(*pdf);
        writer.setOutputMemory();
        writer.setStreamDataMode(qpdf_s_compress);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.setPreserveEncryption(false);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        // Copies the bytes, because the writer's buffer goes when this function returns.
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                          static_cast<qsizetype>(buffer->getSize()));
    } catch (const std::exception& error) {
        throw PdfError(error.what());
    }
}

} // namespace quarvelix
