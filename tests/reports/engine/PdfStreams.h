#pragma once

#include <QByteArray>
#include <vector>

namespace tarvik::test {

// The streams of a PDF (page contents, fonts), inflated.
inline std::vector<QByteArray> pdfStreams(const QByteArray &pdf) {
    std::vector<QByteArray> streams;
    const QByteArray open("stream\n");
    const QByteArray close("\nendstream");
    for (qsizetype at = pdf.indexOf(open); at >= 0; at = pdf.indexOf(open, at)) {
        const qsizetype start = at + open.size();
        const qsizetype end = pdf.indexOf(close, start);
        if (end < 0)
            break;
        const QByteArray raw = pdf.mid(start, end - start);
        const bool deflated =
            pdf.lastIndexOf("/FlateDecode", at) > pdf.lastIndexOf("endstream", at);
        // qUncompress reads the size first; it grows past a guess that is too small.
        streams.push_back(deflated ? qUncompress(QByteArray("\0\1\0\0", 4) + raw) : raw);
        at = end + close.size();
    }
    return streams;
}

// The streams of a PDF but its metadata (which holds the time it was written).
inline std::vector<QByteArray> pdfStreamsButMetadata(const QByteArray &pdf) {
    std::vector<QByteArray> streams = pdfStreams(pdf);
    std::erase_if(streams, [](const QByteArray &s) { return s.contains("<?xpacket"); });
    return streams;
}

} // namespace tarvik::test
