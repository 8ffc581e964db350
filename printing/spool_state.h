#pragma once
// What a session keeps of its spool file: the folder it lies in, what this process wrote to it
// since the last TempInit, whether a write broke it, and what the page list learnt of it. The
// printing's session part holds it (printing/printing_session.h); the spool's writers
// (printing/spool.h) and readers (printing/spool_readers.h) both work on it.

#include "printing/spool_format.h"

#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace biz {

// The spool's file name in its folder.
inline const QString kSpoolFileName = QStringLiteral("_$$_TEMP.TMP");

struct SpoolState {
    // The spool's folder, ending with "/": a temporary folder of this process (made on first
    // use), unless another was set; empty when no folder can be made.
    QString folder();
    // Points the spool at another folder; an empty text returns to the private folder.
    void setFolder(const QString& folder);
    // folder() followed by kSpoolFileName; empty without a folder.
    QString filePath() {
        const QString f = folder();
        return f.isEmpty() ? QString() : f + kSpoolFileName;
    }

    QString folderOverride;
    std::unique_ptr<QTemporaryDir> privateFolder;
    QRandomGenerator pictureNames{QRandomGenerator::securelySeeded()};
    QSet<int> pictureNumbersUsed;
    bool broken = false;
    bool inTempInit = false;
    // What this process has written to the spool since TempInit: a spool of another length has
    // been changed behind the writers' back.
    qint64 bytesWritten = 0;
    // Changes whenever a new spool is started: what a reader learnt of an older spool is stale.
    quint64 generation = 0;

    // What the page list learnt of the spool so far. The spool only grows between two TempInits,
    // so after every closed page only the new part is read; the parser keeps a record cut at the
    // end.
    struct PageIndex {
        QString path;
        quint64 generation = ~quint64(0);
        qint64 offset = 0;
        SpoolParser parser;
        int started = 0;  // "#startpage" records read
        int pages = 0;    // the counter at the last "#endpage": the pages listed
    } pageIndex;
};


}  // namespace biz
