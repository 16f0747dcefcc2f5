/*
 * Fills the two labels with the time of each save, turning the UTC fields of its header into a
 * local time first. ShowInformation only sets texts, so showing the popup is a separate call.
 */
#include "accounts/cloudsave/DefaultCloudSaveResolveConflictPopup.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/util/TextFormat.h"

namespace Quintara::Accounts {
namespace {

KVKit::DateTime ToLocalTime(const KVKit::DateTime& utc) {
    using namespace std::chrono;
    // The calendar fields are read as UTC and become a day count, to which the time of day is
    // added.
    const auto day =
        sys_days{year{utc.Year} / month{static_cast<unsigned>(utc.Month)} / static_cast<unsigned>(utc.Day)};
    // Ticks is added on top of the seconds in units of 100 ns, so it must hold only the fraction
    // of a second: 5,000,000 adds half a second.
    const auto time = day + hours{utc.Hour} + minutes{utc.Minute} + seconds{utc.Second} +
                      duration_cast<system_clock::duration>(duration<int64_t, std::ratio<1, 10000000>>{utc.Ticks});
    return KVKit::DateTime::FromTimePoint(time_point_cast<system_clock::duration>(time), KVKit::DateTimeKind::Local);
}

}  // namespace

void DefaultCloudSaveResolveConflictPopup::ShowInformation(const Persistence::SaveFileHeader& localHeader,
                                                           const Persistence::SaveFileHeader& remoteHeader) {
    if (LocalInformation) LocalInformation->text = SetInformation(localHeader);
    if (RemoteInformation) RemoteInformation->text = SetInformation(remoteHeader);
}

std::string DefaultCloudSaveResolveConflictPopup::SetInformation(const Persistence::SaveFileHeader& header) {
    return KVKit::TextFormat::Format("{0:G}", ToLocalTime(header.UtcTimestamp));
}

void DefaultCloudSaveResolveConflictPopup::Show() { gameObject()->SetActive(true); }
void DefaultCloudSaveResolveConflictPopup::Hide() { gameObject()->SetActive(false); }

}  // namespace Quintara::Accounts
