#pragma once

namespace Quintara::Accounts {

// How the game's cloud sync ended.
enum class QuintaraCloudSyncResult { Local = 0, Remote = 1, Ignore = 2, Migration = 3, Cancel = 4, Fail = 5 };

}  // namespace Quintara::Accounts
