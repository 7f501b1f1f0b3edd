// Driving "Analysis of all particles" as a user does: the image view's menu,
// the attributes dialog accepted as offered, the limits typed in, and the
// run waited for until its results document is open.
//
//   CAllParticlesAnswers answers;
//   answers.limits = {"0.1", "0.4", "30"};
//   CResultsDoc* pResults = RunAllParticles(pView, answers);
#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

class CResultsDoc;
class CZandryView;

struct CAllParticlesAnswers {
    QStringList limits;   // min, max, steps typed into the limits dialog; empty: as offered
    QString minPixels;    // empty: as offered
    bool area = true;
    QStringList scale; // pixels per unit and the unit typed into the attributes dialog; empty: as offered
};

// The results document the run opened, or null (after a minute at most).
CResultsDoc* RunAllParticles(CZandryView* pView, const CAllParticlesAnswers& answers);
std::vector<CResultsDoc*> ResultsDocuments();

// A program (zandry-measure) with the arguments: its standard output, and
// its exit status in *pExit.
QByteArray RunTool(const QString& program, const QStringList& args, int* pExit);
