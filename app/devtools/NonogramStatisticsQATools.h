#pragma once
#include <optional>
#include <string>

#include "app/devtools/IQATool.h"
#include "app/devtools/QAInput.h"
#include "persistence/dao/NonogramStatisticsDao.h"

namespace Quintara::QATools {

// Shows and edits the play statistics' cross-usage counter.
class NonogramStatisticsQATools : public IQATool {
public:
    std::string Name() const override { return "Statistics"; }
    void Draw() override;
    void OnShown() override { Load(); }

    // Reads the statistics row (a fresh one when there is none).
    void Load();
    // Stores the input as the counter and tells the listeners; an input that is not a whole
    // number is refused (logged).
    void Save();
    // The counter with at least three digits ("D3").
    static std::string CounterText(int counter);

    QAInput input;
    std::string valueLabel;

private:
    std::optional<Persistence::NonogramStatisticsDao> statistics_;
};

}  // namespace Quintara::QATools
