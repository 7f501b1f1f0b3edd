// An application with the image template alone and a main window, for the
// image document and view tests: its profile in a temporary directory and
// every message box recorded and answered OK.
//
//   CImageApp a;
//   CZandryDoc* pDoc = a.Open(a.Write("x.bmp", bytes));
//   QCOMPARE(a.messages, QStringList{"Couldn't load DIB"});
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "gui/framework/doc_template.h"
#include "gui/framework/win_app.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"

class CImageApp {
public:
    CImageApp();
    ~CImageApp();

    // Writes the bytes to a file of the temporary directory; empty when that fails.
    QString Write(const QString& name, const QByteArray& bytes) const;
    CZandryDoc* Open(const QString& path);
    CZandryDoc* Open(const QString& name, const QByteArray& bytes);
    CZandryDoc* New();
    // A new document holding the bitmap file's image as a paste brings it
    // (images without colour indexes open through the threshold instead).
    CZandryDoc* Pasted(const QByteArray& bmpFile);
    static CZandryView* ViewOf(CZandryDoc* pDoc, size_t n = 0);
    // Another window on the document, as Window New Window opens it.
    CZandryView* NewWindow(CZandryDoc* pDoc);
    int OpenWindows() const;
    // Files in the directory besides the profile: a left-over temporary shows.
    QStringList Files() const;

    QTemporaryDir dir;
    std::unique_ptr<CWinApp> app;
    CMultiDocTemplate* pTemplate = nullptr;
    QStringList messages;
};
