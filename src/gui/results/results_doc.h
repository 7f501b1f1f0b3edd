// The results document: the table of an analysis of all particles, one row
// per particle of every image measured into it, saved as the CSV that
// zandry-measure --all --format csv writes for the same images and settings.
// It keeps what it measured (each image's block, the settings) so that a
// row's particle can be outlined in its image and measured again alone.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli_options.h"
#include "core/analysis/analysis_request.h"
#include "core/image/image_scale.h"
#include "core/platform/global_memory.h"
#include "gui/framework/document.h"

class CDocTemplate;
class CResultsModel;
class CZandryDoc;

// The results template, made at start-up; the analyses open their tables
// from it.
extern CDocTemplate* g_pResultsTemplate;

// One image measured into a table.
struct CResultsImage {
    std::string name;        // its file column
    CImageScale scale;       // as the image's window had it: a row's graph keeps it
    CGlobalHandle dib;       // the image measured: its file mapped, or a copy of the document's block
    int32_t height = 0;
    CZandryDoc* pDoc = nullptr; // the image document it came from, while it is open
    QPointer<QObject> docAlive; // (CZandryDoc::GetLifetime)
    CZandryDoc* OpenDocument() const { return docAlive ? pDoc : nullptr; }
};

class CResultsDoc : public CDocument {
public:
    CResultsDoc();
    ~CResultsDoc() override;

    CResultsModel& Model() { return *m_pModel; }
    const std::vector<std::unique_ptr<CResultsImage>>& Images() const { return m_images; }

    // What every image of the table is measured with: the batch's options
    // and the request a click makes. Set with the first image.
    void SetMeasurement(const CMeasureOptions& options, const CAnalysisSettings& settings);
    bool HasMeasurement() const { return m_bMeasured; }
    // The header as the first image's batch wrote it, and the unit of its
    // unit columns (empty: none). None before.
    void SetHeader(const std::string& header, const std::string& unit);
    std::optional<std::string> TableUnit() const;
    const CMeasureOptions& Options() const { return m_options; }
    const CAnalysisSettings& Settings() const { return m_settings; }
    // Takes a measured image; its index for the rows.
    int AddImage(std::unique_ptr<CResultsImage> image);

    // The graph template a row's particle opens its graph from.
    void SetGraphTemplate(CDocTemplate* pTemplate) { m_pGraphTemplate = pTemplate; }
    CDocTemplate* GetGraphTemplate() const { return m_pGraphTemplate; }

    // Goes with the document (see CZandryDoc::GetLifetime).
    QObject* GetLifetime() { return &m_lifetime; }

    bool OnNewDocument() override;
    // A table saved before: its rows, without their images (nothing to
    // outline or measure again).
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;

private:
    std::unique_ptr<CResultsModel> m_pModel;
    std::vector<std::unique_ptr<CResultsImage>> m_images;
    CMeasureOptions m_options;
    CAnalysisSettings m_settings;
    bool m_bMeasured = false;
    bool m_bHeader = false;
    std::string m_unit;
    CDocTemplate* m_pGraphTemplate = nullptr;
    QObject m_lifetime;
};
