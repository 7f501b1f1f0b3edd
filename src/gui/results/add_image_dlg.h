// "Add Image": which image a results table measures next, one of the open
// images with colour indexes, or a file, opened as an image document first
// (so that its rows can be outlined and measured again like the others).
#pragma once

#include <QDialog>
#include <vector>

class CZandryDoc;
class QListWidget;
class QPushButton;

class CAddImageDlg : public QDialog {
    Q_OBJECT
public:
    // `measured`: the images in the table already; the first other one is
    // offered first.
    explicit CAddImageDlg(QWidget* pParent = nullptr, const std::vector<const CZandryDoc*>& measured = {});

    // The image chosen, once accepted; null when a file could not be opened.
    CZandryDoc* Chosen() const { return m_pChosen; }

    QListWidget* m_pList;
    QPushButton* m_btnOK;
    QPushButton* m_btnFile;

private:
    void OnFile();
    std::vector<CZandryDoc*> m_images; // as listed
    CZandryDoc* m_pChosen = nullptr;
};

// Runs the dialog; the image to measure, or null.
CZandryDoc* ChooseImageToAdd(QWidget* pParent, const std::vector<const CZandryDoc*>& measured);
