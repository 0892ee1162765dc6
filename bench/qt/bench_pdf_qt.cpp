// Our PDF writer side by side with Qt's: QTextDocument imports the same Markdown (with
// the same picture) and prints it through QPdfWriter on A4 with the same margins.
#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include "ztbenchdoc.h"
#include "ztbenchpdf.h"

namespace {

void BM_PdfSideBySide_Ours(benchmark::State& AState) {
    ZTBenchWritePdf(AState, ZT_BENCH_PDF_100_PAGES, pmFlat);
}
BENCHMARK(BM_PdfSideBySide_Ours)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_PdfSideBySide_QtTextDocument(benchmark::State& AState) {
    const QString markdown = QString::fromStdString(ZTBenchPdfMarkdown(ZT_BENCH_PDF_100_PAGES));
    QByteArray file;
    for (auto _ : AState) {
        QTextDocument doc;
        doc.setBaseUrl(QUrl::fromLocalFile(QStringLiteral(ZT_BENCH_PICTURES "/")));
        doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 11));
        doc.setMarkdown(markdown);
        file.clear();
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(30, 20, 20, 20), QPageLayout::Millimeter);
        doc.print(&writer);
    }
    ZTBenchPdfCounters(AState, std::string_view(file.constData(), size_t(file.size())));
}
BENCHMARK(BM_PdfSideBySide_QtTextDocument)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace
