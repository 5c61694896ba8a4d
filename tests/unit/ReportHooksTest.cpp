// The report engine of the application data gets its functions and sources from the printing
// layer through the hooks it offers: a new engine is prepared once, the data attached for a set
// of datasets lives until the next attachment or the end of the application data.

#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "printing/ReportSources.h"
#include "report/ReportEngine.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Leaves the process without hooks afterwards, as this test program starts.
struct HooksReset {
    ~HooksReset() { AppData::SetReportHooks({}); }
};

} // namespace

TEST(ReportHooks, EnginePreparedOnceAttachedDataLivesUntilReplaced)
{
    HooksReset reset;
    int prepared = 0;
    report::Engine *preparedEngine = nullptr;
    std::weak_ptr<int> last;
    int attached = 0;
    AppData::SetReportHooks({[&](report::Engine &engine) {
                                 ++prepared;
                                 preparedEngine = &engine;
                             },
                             [&](report::Engine &, ProgramDatasets &) -> std::shared_ptr<void> {
                                 auto data = std::make_shared<int>(++attached);
                                 last = data;
                                 return data;
                             }});

    ProgramFolder pf(false);
    std::weak_ptr<int> first;
    {
        AppData app(pf.path());
        EXPECT_EQ(prepared, 1);
        EXPECT_EQ(preparedEngine, &app.frxReport());
        std::unique_ptr<ProgramDatasets> dm = app.NewDatasets();
        EXPECT_EQ(attached, 0) << "nothing is attached before it is asked for";

        app.AttachReportData(*dm);
        first = last;
        EXPECT_FALSE(first.expired()) << "kept while the engine may use it";
        app.AttachReportData(*dm);
        EXPECT_TRUE(first.expired()) << "the next attachment replaces it";
        EXPECT_FALSE(last.expired());
        EXPECT_EQ(prepared, 1);
    }
    EXPECT_EQ(attached, 2);
    EXPECT_TRUE(last.expired()) << "freed with the application data";
}

TEST(ReportHooks, WithoutHooksTheEngineHasNoFunctionsAndNoSources)
{
    HooksReset reset;
    AppData::SetReportHooks({});
    ProgramFolder pf(false);
    AppData app(pf.path());
    std::unique_ptr<ProgramDatasets> dm = app.NewDatasets();
    app.AttachReportData(*dm);
    EXPECT_FALSE(app.frxReport().hasFunction(QStringLiteral("VeskSummaString")));
    EXPECT_TRUE(app.frxReport().sourceNames().isEmpty());
}

TEST(ReportHooks, PrintingGivesTheAmountInWordsAndTheNamedSources)
{
    HooksReset reset;
    InstallProgramReports();
    InstallProgramReports(); // a second call changes nothing
    ProgramFolder pf(false);
    AppData app(pf.path());
    EXPECT_TRUE(app.frxReport().hasFunction(QStringLiteral("VeskSummaString")));
    EXPECT_TRUE(app.frxReport().hasFunction(QStringLiteral("vesksummastring")));
    EXPECT_TRUE(app.frxReport().sourceNames().isEmpty()) << "no sources before the datasets are attached";

    std::unique_ptr<ProgramDatasets> dm = app.NewDatasets();
    app.AttachReportData(*dm);
    const QStringList names = app.frxReport().sourceNames();
    for (const char *name : {"frxRADUR", "frxKLIEN", "frxS_OFFIC", "frxCurrentTime", "frxPR_OPERA"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name), Qt::CaseInsensitive)) << name;
    EXPECT_EQ(names.size(), ReportSources(*dm).names().size());
}
