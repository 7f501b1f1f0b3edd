// The File New chooser: a list of the document kinds ("IMAGE Document",
// "GRAPH Document"), the first one selected, OK and Cancel.
#pragma once

#include <QDialog>
#include <vector>

class CDocTemplate;
class QListWidget;

class CNewTypeDialog : public QDialog {
    Q_OBJECT
public:
    CNewTypeDialog(const std::vector<CDocTemplate*>& templates, QWidget* pParent);

    // The chosen template after exec() returned Accepted.
    CDocTemplate* GetSelectedTemplate() const;
    QListWidget* GetList() const { return m_pList; }

private:
    std::vector<CDocTemplate*> m_templates;
    QListWidget* m_pList;
};
