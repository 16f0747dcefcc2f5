/*
 * Starts bundle requests and finds the metadata record that each bundle is loaded by. A metadata
 * fetch checks the name, then reads the record from the local content folder, or asks the backend
 * when none is there: login if no user is known, then a token, then the request. When the backend
 * yields no usable record, the copy in the persistent folder is tried. Records handed to callers
 * pass UsableRecord first, whatever their source. The asynchronous steps hold the manager weakly,
 * and a step that finds it gone still answers the caller with nothing.
 */
#include "content/dlc/DLCManager.h"

#include <algorithm>
#include <cctype>

#include "accounts/IAuthProvider.h"
#include "accounts/IKVLogin.h"
#include "content/config/ContentNames.h"
#include "content/dlc/DLCFetchRequest.h"
#include "content/dlc/IDLCAnalytics.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Hash128.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/OwnedFile.h"
#include "engine/net/HttpRequest.h"
#include "framework/app/BuildConfig.h"
#include "framework/app/KVApp.h"
#include "framework/app/KVAppLifecycleManager.h"
#include "framework/app/KVSettings.h"
#include "framework/async/MainLoopDispatcher.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/net/WebRequests.h"
#include "framework/time/KVTimer.h"
#include "framework/util/Extensions.h"
#include "framework/util/TextFormat.h"
#include "framework/util/Utils.h"
#include "persistence/files/PersistentDataFolder.h"
#include "persistence/json/IKVObjectSerializer.h"
#include "persistence/savearchive/KVSaveArchive.h"

namespace Quintara::Content {

namespace fs = std::filesystem;
using KVKit::TextFormat;

namespace {

// A metadata record is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxMetadataFileBytes = 64 * 1024;
// Server texts quoted in the log are cut here.
constexpr std::size_t kMaxLoggedBody = 1024;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 0x7F.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The limit counts bytes of the original text; the suffix gives the full size, so a reader of the
// log can tell a cut text from a short one.
std::string Quoted(const std::string& body) {
    if (body.size() <= kMaxLoggedBody) return body;
    return body.substr(0, kMaxLoggedBody) + "… (" + std::to_string(body.size()) + " bytes)";
}

// "host:port" of an https address in lower case (port 443 when none is written), or nothing when
// the address is not one: another scheme, user information, no host, a bad port, or characters
// that do not belong in an address.
std::optional<std::string> HttpsAuthority(std::string_view url, std::string* why) {
    constexpr std::string_view scheme = "https://";
    // This runs before any splitting, so the code below deals with printable ASCII only. Spaces,
    // control characters, DEL and bytes from 0x80 up are refused, and so is the backslash, which
    // some URL parsers treat as a slash and would therefore split at another place than this code
    // does.
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '\\') {
            *why = "it holds a character that does not belong in an address";
            return std::nullopt;
        }
    }
    if (url.size() <= scheme.size() || Lower(std::string(url.substr(0, scheme.size()))) != scheme) {
        *why = "it is not an https address";
        return std::nullopt;
    }
    std::string_view rest = url.substr(scheme.size());
    // The authority ends at the first slash, question mark or hash. With none of them,
    // find_first_of gives npos and substr takes the whole rest.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) {
        *why = "it carries user information";
        return std::nullopt;
    }
    std::string_view host = authority;
    std::string_view port = "443";
    // The last colon separates the port, except inside an IPv6 literal. "[::1]" has its last colon
    // before the bracket closes, so it stays whole with port 443; "[::1]:8443" splits into "[::1]"
    // and "8443".
    const std::size_t colon = authority.rfind(':');
    const bool bracketed = !authority.empty() && authority.front() == '[';
    if (colon != std::string_view::npos && (!bracketed || authority.find(']') < colon)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    // The order of the tests matters: std::stoi throws on text that is no number or does not fit
    // an int, so it runs only after at most five digits are certain. The largest value it can meet
    // is 99999, which the range test then refuses, as it does 0.
    const bool portOk = !port.empty() && port.size() <= 5 &&
                        std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                        std::stoi(std::string(port)) > 0 && std::stoi(std::string(port)) <= 65535;
    if (host.empty() || !portOk) {
        *why = "it has no valid host and port";
        return std::nullopt;
    }
    // Going through a number drops leading zeros, so equal authorities are equal as text:
    // "CDN.Example.com:0443" becomes "cdn.example.com:443". AddressRefusal relies on this, since
    // it compares plain strings.
    return Lower(std::string(host)) + ":" + std::to_string(std::stoi(std::string(port)));
}

// "host" or "host:port" of a setting, as HttpsAuthority writes it.
std::optional<std::string> ListedAuthority(std::string entry) {
    // All whitespace goes, not just at the ends, so a list may be written with spaces or line
    // breaks around its commas.
    entry.erase(std::remove_if(entry.begin(), entry.end(), [](unsigned char c) { return std::isspace(c); }),
                entry.end());
    // A doubled or trailing comma in the setting gives an empty entry, which is skipped.
    if (entry.empty()) return std::nullopt;
    std::string why;
    return HttpsAuthority("https://" + entry + "/", &why);
}

}  // namespace

DLCManager::DLCManager(std::shared_ptr<Persistence::IKVObjectSerializer> objectSerializer,
                       std::shared_ptr<IDLCAnalytics> dlcAnalytics, std::function<std::string()> uniqueString)
    : objectSerializer_(std::move(objectSerializer)),
      dlcAnalytics_(std::move(dlcAnalytics)),
      uniqueString_(uniqueString ? std::move(uniqueString) : Persistence::KVSaveArchive::GenerateUniqueString) {
    // The members are tested, not the parameters, which have been moved from by now.
    if (!objectSerializer_) throw KVKit::ArgumentNullException("objectSerializer");
    if (!dlcAnalytics_) throw KVKit::ArgumentNullException("dlcAnalytics");
}

// ---- bundles ------------------------------------------------------------------------------------

std::shared_ptr<DLCRequest> DLCManager::Fetch(const std::string& dlcName, const std::string& variant,
                                              FetchCallback callback) {
    // shared_from_this needs the manager to be owned by a shared_ptr already; otherwise it throws.
    // The request gets a strong pointer to the manager, unlike the metadata callbacks below, which
    // hold it weakly.
    auto request =
        std::make_shared<DLCRequest>(shared_from_this(), dlcAnalytics_, dlcName, variant, std::move(callback));
    // The request is entered before Start, so RequestEnded finds it there to remove however soon
    // it ends.
    running_.insert(request);
    request->Start();
    return request;
}

std::shared_ptr<DLCRequest> DLCManager::Fetch(const std::string& dlcName, FetchCallback callback) {
    return Fetch(dlcName, std::string(), std::move(callback));
}

void DLCManager::RequestEnded(const std::shared_ptr<DLCRequest>& request,
                              const std::shared_ptr<Engine::AssetBundle>& bundle) {
    // The request leaves the set before the event is raised, so a listener that starts another
    // fetch already sees this one gone. The bundle passed on may be null, when the fetch failed.
    running_.erase(request);
    OnFetchAssetBundle.Invoke(bundle);
}

void DLCManager::DeleteFromCache(const std::string& dlcName, const std::string& variant,
                                 std::function<void()> callback) {
    // Name and variant are joined without a separator, and the joined text is the key everywhere:
    // file name, request path and the DlcName a record must carry. "map" with variant "hd" is the
    // same content as "maphd" with no variant.
    const std::string name = dlcName + variant;
    // The engine's cache drops the version at once; then the record goes.
    if (auto cached = CachedRecordToEvict(name))
        if (auto hash = Engine::Hash128::Parse(cached->ContentId)) BundleCache().ClearVersion(cached->Url, *hash);
    // This runs even when no record could be read or its hash did not parse, so a damaged record
    // goes as well. It must follow the eviction, which needs the record's Url and ContentId to
    // find the cached version.
    DeleteFromDataPath(name);
    // The callback runs before this method returns and learns nothing about whether anything was
    // deleted.
    if (callback) callback();
}

void DLCManager::DeleteFromCache(const std::string& dlcName, std::function<void()> callback) {
    DeleteFromCache(dlcName, std::string(), std::move(callback));
}

// An old record that is missing or refused by FetchFromCache causes no eviction; the code goes
// straight to writing the new one. The same holds when the ContentId is unchanged.
void DLCManager::KeepDownloadedRecord(const DLCMetadata& metadata, const std::string& nameAndVariant) {
    // The old version is evicted before the new record is written under the same file name, so the
    // eviction can never take the new record with it.
    if (auto cached = FetchFromCache(nameAndVariant, std::string());
        cached && cached->ContentId != metadata.ContentId) {
        // Ids that differ as text may still parse to the same hash. If the cache keys of both
        // addresses match as well, old and new are one cached version, and clearing it would throw
        // away the bundle that the new record describes.
        const auto oldHash = Engine::Hash128::Parse(cached->ContentId);
        const bool sameVersion =
            oldHash == Engine::Hash128::Parse(metadata.ContentId) &&
            Engine::BundleCache::CacheKey(cached->Url) == Engine::BundleCache::CacheKey(metadata.Url);
        if (oldHash && !sameVersion) BundleCache().ClearVersion(cached->Url, *oldHash);
        DeleteFromDataPath(nameAndVariant);
    }
    // The error is not looked at here: if the folder cannot be made, the write below fails and
    // logs its reason. The caller is not told, and the bundle then simply has no stored record.
    std::error_code error;
    fs::create_directories(PersistentStoreFolder(), error);
    std::string why;
    const fs::path file = PersistentStoreFolder() / (nameAndVariant + METADATA_EXTENSION);
    if (!Engine::OwnedFile::WriteAtomically(file, objectSerializer_->SerializeToJson(metadata), why))
        Engine::Debug::LogError("Cannot keep the metadata of dlc " + nameAndVariant + ": " + why);
}

std::optional<DLCMetadata> DLCManager::CachedRecordToEvict(const std::string& nameAndVariant) const {
    // Whatever version a cached record names goes, also one that would no longer be used.
    if (!IsSafeBundleName(nameAndVariant)) return std::nullopt;
    auto read =
        Engine::OwnedFile::Read(PersistentStoreFolder() / (nameAndVariant + METADATA_EXTENSION), kMaxMetadataFileBytes);
    if (read.status != Engine::OwnedFile::ReadStatus::Read) return std::nullopt;
    // The record is parsed but not put through Refusal, unlike in FetchFromCache. A record whose
    // host has since left the allowed list is therefore still found, and its cached version can be
    // cleared.
    return DLCMetadata::Parse(*objectSerializer_, read.bytes);
}

Engine::BundleCache DLCManager::BundleCache() const {
    return bundleCache_ ? *bundleCache_ : Engine::BundleCache::Default();
}

// ---- metadata -----------------------------------------------------------------------------------

void DLCManager::Fetch(const std::string& dlcName, const std::string& dlcVariant, MetadataCallback callback) {
    const std::string name = dlcName + dlcVariant;
    if (!IsSafeBundleName(name)) {
        // Never a file name, never part of an address.
        Engine::Debug::LogError("Refusing dlc [" + Quoted(name) + "]: not a content name");
        if (callback) callback(std::nullopt);
        return;
    }
    // A weak pointer, so a pending lookup does not keep the manager alive. Each callback locks it
    // again, because the manager may go away between one step and the next.
    std::weak_ptr<DLCManager> weak = weak_from_this();
    IsDLCOnDisk(dlcName, dlcVariant, [weak, dlcName, dlcVariant, name, callback](bool onDisk) {
        auto self = weak.lock();
        if (!self) {
            if (callback) callback(std::nullopt);
            return;
        }
        // Three routes follow: packaged records in streaming assets are read through a callback,
        // records under another local path are read directly, and the backend is asked only when
        // no record file is there. A file that exists but is refused ends the fetch with nothing;
        // it does not lead to the backend.
        const std::string local = self->LocalPath();
        if (onDisk && local == KVKit::Utils::defaultStreamingAssets()) {
            const std::string file = StoreName() + "/" + name + METADATA_EXTENSION;
            KVKit::Utils::ReadFileInStreamingAssets(file, [weak, name, callback](std::string text) {
                auto manager = weak.lock();
                std::optional<DLCMetadata> record;
                std::string refusal;
                // The text counts as packaged, so its Url is judged as a path in the local folder
                // and not as a web address. The refusal stays empty when the text did not parse or
                // the manager is gone.
                if (manager) record = manager->UsableRecord(text, name, true, &refusal);
                if (record)
                    Engine::Debug::Log(TextFormat::Format(SUCCESS_LOG, "Streaming Assets", record->ToString()));
                else
                    Engine::Debug::LogError(TextFormat::Format(ERROR_LOG, name, "Streaming Assets") + refusal);
                if (callback) callback(record);
            });
        } else if (onDisk) {
            auto record = self->ReadMetadataFile(local, name, local, true);
            if (callback) callback(record);
        } else {
            self->FetchFromServer(dlcName, dlcVariant, callback);
        }
    });
}

void DLCManager::Fetch(const std::string& dlcName, MetadataCallback callback) {
    Fetch(dlcName, std::string(), std::move(callback));
}

// Answers through the callback because the streaming assets lookup works that way; for any other
// local path the callback runs before this method returns.
void DLCManager::IsDLCOnDisk(const std::string& dlcName, const std::string& variant,
                             const std::function<void(bool)>& callback) {
    const std::string name = dlcName + variant;
    if (!IsSafeBundleName(name)) {
        if (callback) callback(false);
        return;
    }
    const std::string local = LocalPath();
    // Only the metadata record is looked for. Whether the bundle file itself is there is not
    // checked.
    const std::string relative = StoreName() + "/" + name + METADATA_EXTENSION;
    if (local == KVKit::Utils::defaultStreamingAssets()) {
        KVKit::Utils::isFileInStreamingAssets(relative, callback);
        return;
    }
    std::error_code error;
    // The overload with an error code does not throw, so a folder that cannot be read counts as
    // "not on disk" and Fetch goes on to the backend.
    const bool exists = fs::is_regular_file(fs::path(local) / relative, error);
    if (callback) callback(exists);
}

// Stored records are read as not packaged, so the host list is applied again at each read. A
// record kept while its host was allowed is refused once that host is no longer listed.
std::optional<DLCMetadata> DLCManager::FetchFromCache(const std::string& dlcName, const std::string& variant) {
    const std::string name = dlcName + variant;
    if (!IsSafeBundleName(name)) return std::nullopt;
    return ReadMetadataFile(Persistence::PersistentDataFolder::Get(), name,
                            Persistence::PersistentDataFolder::Get().string(), false);
}

void DLCManager::DeleteFromDataPath(const std::string& dlcName) {
    if (!IsSafeBundleName(dlcName)) return;
    std::error_code error;
    // The error is dropped: a file that is already missing is the wanted result, and other
    // failures are not reported.
    fs::remove(PersistentStoreFolder() / (dlcName + METADATA_EXTENSION), error);
}

std::optional<DLCMetadata> DLCManager::ReadMetadataFile(const fs::path& baseFolder, const std::string& name,
                                                        const std::string& folderLabel, bool packaged) {
    const fs::path file = baseFolder / StoreName() / (name + METADATA_EXTENSION);
    auto read = Engine::OwnedFile::Read(file, kMaxMetadataFileBytes);
    // A missing file is an ordinary case and returns without a log line. Each other failure, such
    // as a failed read or a refused record, is logged as an error below.
    if (read.status == Engine::OwnedFile::ReadStatus::Missing) return std::nullopt;
    std::string refusal;
    std::optional<DLCMetadata> record;
    if (read.status == Engine::OwnedFile::ReadStatus::Read)
        record = UsableRecord(read.bytes, name, packaged, &refusal);
    else
        refusal = ": " + read.reason;
    if (record) {
        Engine::Debug::Log(TextFormat::Format(SUCCESS_LOG, folderLabel, record->ToString()));
        return record;
    }
    Engine::Debug::LogError(TextFormat::Format(ERROR_LOG, name, folderLabel) + refusal);
    return std::nullopt;
}

std::optional<DLCMetadata> DLCManager::UsableRecord(std::string_view text, const std::string& askedFor, bool packaged,
                                                    std::string* refusal) const {
    auto record = DLCMetadata::Parse(*objectSerializer_, text);
    // Text that does not parse leaves the refusal untouched, so callers pass an empty string and
    // append whatever it holds to their own message.
    if (!record) return std::nullopt;
    std::string why = Refusal(*record, askedFor, packaged);
    if (why.empty()) return record;
    if (refusal) *refusal = " Refused: " + why;
    return std::nullopt;
}

// Gives the first reason against a record, or an empty string when it may be used. Quoted limits
// the length of the record's own texts, as they may come from the server.
std::string DLCManager::Refusal(const DLCMetadata& metadata, const std::string& askedFor, bool packaged) const {
    if (metadata.IsInvalid()) return "the record is incomplete";
    // The name asked for includes the variant, so the record must carry both in DlcName. This
    // stops a valid record of other content from being used or stored under this name.
    if (metadata.DlcName != askedFor || !IsSafeBundleName(metadata.DlcName))
        return "it names the content '" + Quoted(metadata.DlcName) + "', not '" + askedFor + "'";
    // Two separate tests: the id must parse as a hash, and the parsed hash must also report itself
    // valid. The hash later names the version to clear from the bundle cache.
    if (!Engine::Hash128::Parse(metadata.ContentId) || !Engine::Hash128::Parse(metadata.ContentId)->isValid())
        return "its content_id '" + Quoted(metadata.ContentId) + "' is not a content hash of 32 hexadecimal digits";
    if (!metadata.Checksum())
        return "its integrity '" + Quoted(metadata.Integrity) + "' is not a CRC32 of 1 to 4294967295";
    // A packaged record's Url is a path relative to the local folder. Normalising first resolves
    // the dots: with the folder "/data/dlc", "a/../b" gives "/data/dlc/b" and stays inside, while
    // "../b" gives "/data/b" and is refused. Absolute paths are refused beforehand, because
    // joining one would replace the folder altogether.
    if (packaged) {
        const fs::path relative(metadata.Url);
        const fs::path folder(LocalFolder());
        if (metadata.Url.empty() || relative.is_absolute() ||
            !KVKit::Extensions::IsUnderDirectory((folder / relative).lexically_normal(), folder))
            return "its url leaves the local content folder";
        return {};
    }
    return AddressRefusal(metadata.Url, AllowedBundleHosts());
}

std::string DLCManager::AddressRefusal(const std::string& url, const std::vector<std::string>& allowedHosts) {
    std::string why;
    auto authority = HttpsAuthority(url, &why);
    if (!authority) return "its url '" + Quoted(url) + "' is refused: " + why;
    // Host and port must both match exactly. A listed "cdn.example.com" stands for port 443 only,
    // so the same host on 8443 needs an entry of its own, and subdomains are not covered.
    if (std::find(allowedHosts.begin(), allowedHosts.end(), *authority) == allowedHosts.end())
        return "its url '" + Quoted(url) + "' is on the host " + *authority + ", which may not serve bundles";
    return {};
}

// Built anew on each call, so a changed setting or server address counts from the next check on.
std::vector<std::string> DLCManager::AllowedBundleHosts() {
    std::vector<std::string> hosts;
    std::string why;
    const std::string base = KVKit::WebRequests::GetKVServerUrl(KVKit::BuildConfig::Get().IsServerDevEnvironment());
    // The game server's own host is allowed without being listed, provided its address is https.
    // An empty or non-https base adds nothing.
    if (auto authority = HttpsAuthority(base + "/", &why)) hosts.push_back(*authority);
    if (auto listed = KVKit::KVSettings::Get(BundleHostsSetting)) {
        std::size_t start = 0;
        // The "<=" lets the last entry through, since the end of the text acts as a final comma.
        // For "a,b" of size 3, start goes 0, 2, 4: it takes "a", then "b", then stops. A trailing
        // comma makes start equal the size, where substr still validly gives an empty entry.
        while (start <= listed->size()) {
            const std::size_t comma = std::min(listed->find(',', start), listed->size());
            if (auto entry = ListedAuthority(listed->substr(start, comma - start))) hosts.push_back(*entry);
            start = comma + 1;
        }
    }
    return hosts;
}

std::string DLCManager::MetadataRequestPath(const std::string& nameAndVariant, const std::string& store) {
    using KVKit::WebRequests;
    return "/dlc/v1/dlcs/" + WebRequests::EscapePathSegment(nameAndVariant) +
           "/download?store=" + WebRequests::EscapePathSegment(store) + "&scale-suffix=default";
}

std::string DLCManager::LocalPath() {
    // An empty localPath_ means that the default is in force. It is filled in on first use, and
    // SetLocalPath with an empty string brings the default back.
    if (localPath_.empty()) localPath_ = KVKit::Utils::defaultStreamingAssets();
    return localPath_;
}

// The const counterpart of LocalPath for Refusal: it gives the same folder but does not store the
// default.
std::string DLCManager::LocalFolder() const {
    return localPath_.empty() ? KVKit::Utils::defaultStreamingAssets() : localPath_;
}

void DLCManager::SetLocalPath(const std::string& path) {
    if (!KVKit::BuildConfig::DebugBuild()) {
        Engine::Debug::LogWarning("Cant set dlc local path on release builds!");
        return;
    }
    localPath_ = path;
}

fs::path DLCManager::PersistentStoreFolder() const { return Persistence::PersistentDataFolder::Get() / StoreName(); }

// Lower case, because the result serves both as a folder name and as the store in the backend
// request; both uses must see the same spelling.
std::string DLCManager::StoreName() { return Lower(KVKit::BuildConfig::Get().StoreString()); }

std::shared_ptr<Accounts::IAuthProvider> DLCManager::Auth() const {
    return KVKit::KVApp::ModuleAs<Accounts::IAuthProvider>(KVKit::KVApp::Auth);
}

std::shared_ptr<Accounts::IKVLogin> DLCManager::Login() const {
    return KVKit::KVApp::ModuleAs<Accounts::IKVLogin>(KVKit::KVApp::Login);
}

void DLCManager::OnMainLoop(std::function<void()> work) {
    if (KVKit::MainLoopDispatcher::Exists())
        KVKit::MainLoopDispatcher::Enqueue(std::move(work));
    else
        KVKit::KVTimer::RunAsync(std::move(work));
}

// ---- the backend --------------------------------------------------------------------------------

void DLCManager::FetchFromServer(const std::string& dlcName, const std::string& variant, MetadataCallback callback) {
    const std::string name = dlcName + variant;
    std::weak_ptr<DLCManager> weak = weak_from_this();
    // The routine is the part that needs a known user. It runs at once through the main loop or
    // waits in the queue during a login, and in both cases answers the callback even if the
    // manager is gone.
    auto routine = [weak, name, callback] {
        if (auto self = weak.lock())
            self->RequestWithToken(name, callback);
        else if (callback)
            callback(std::nullopt);
    };
    // One login serves all fetches that arrive while it runs; they only join the queue.
    if (isLoggingIn_) {
        authenticatedFetchRequests_.push_back(std::move(routine));
        return;
    }
    auto auth = Auth();
    // Without an authentication module no login is tried: the routine goes on, and
    // RequestWithToken reports the missing module and falls back to the stored record.
    if (auth && auth->GetGameUserId().empty()) {
        isLoggingIn_ = true;
        authenticatedFetchRequests_.push_back(std::move(routine));
        // The number ties an answer to its login. If login 1 times out and a later fetch starts
        // login 2, a late answer to login 1 still carries 1 and LoginEnded ignores it, so it
        // cannot release the queue of login 2.
        const int generation = ++loginGeneration_;
        // The login may never answer: the queue goes on after the limit all the same.
        loginTimeLimit_ = KVKit::KVTimer::RunWithDelay(
            LOGIN_TIME_LIMIT_IN_SECONDS,
            [weak, generation] {
                if (auto self = weak.lock()) self->LoginEnded(generation, "timed out");
            },
            1);
        if (auto login = Login()) {
            login->Login(
                [weak, generation](bool success, const std::string&, Accounts::Providers) {
                    OnMainLoop([weak, generation, success] {
                        if (auto self = weak.lock()) self->LoginEnded(generation, success ? "succeeded" : "failed");
                    });
                },
                Accounts::Providers::Firebase);
        } else {
            // Even without a login module the end is posted, so the queued routine is released and
            // isLoggingIn_ does not stay set until the time limit.
            OnMainLoop([weak, generation] {
                if (auto self = weak.lock()) self->LoginEnded(generation, "had no login module");
            });
        }
        return;
    }
    OnMainLoop(std::move(routine));
}

void DLCManager::LoginEnded(int generation, const std::string& outcome) {
    // The answer and the time limit can both arrive for one login. The first clears isLoggingIn_,
    // and the second stops here.
    if (generation != loginGeneration_ || !isLoggingIn_) return;
    if (loginTimeLimit_) loginTimeLimit_->Stop();
    loginTimeLimit_.reset();
    isLoggingIn_ = false;
    Engine::Debug::Log("[DLCManager] The login for content requests " + outcome + "; " +
                       std::to_string(authenticatedFetchRequests_.size()) + " requests go on");
    // The queue is emptied before anything is posted, so fetches that start another login fill a
    // fresh queue and no routine runs twice.
    auto queued = std::move(authenticatedFetchRequests_);
    authenticatedFetchRequests_ = {};
    // The routines go on after a failed or timed out login too. Each then asks for a token, and if
    // none comes it falls back to the stored record, so every caller still gets an answer.
    for (auto& routine : queued) OnMainLoop(std::move(routine));
}

void DLCManager::RequestWithToken(const std::string& nameAndVariant, MetadataCallback callback) {
    auto auth = Auth();
    if (!auth) {
        MetadataFailed(nameAndVariant, "there is no authentication module", callback);
        return;
    }
    // Settled once: by the token's answer or by the time limit, whichever comes first.
    auto settled = std::make_shared<bool>(false);
    std::weak_ptr<DLCManager> weak = weak_from_this();
    // The timer and the token callback share the same flag through a shared_ptr, so whichever runs
    // second finds it set. This keeps the caller's callback from being called twice.
    auto limit = KVKit::KVTimer::RunWithDelay(
        TOKEN_TIME_LIMIT_IN_SECONDS,
        [weak, settled, nameAndVariant, callback] {
            if (*settled) return;
            *settled = true;
            if (auto self = weak.lock())
                self->MetadataFailed(nameAndVariant, "the game id token did not come in time", callback);
            else if (callback)
                callback(std::nullopt);
        },
        1);
    auth->GetGameIdToken(
        [weak, settled, limit, nameAndVariant, callback](const Accounts::KVAuthResult& result) {
            // The result is a reference passed to the callback, while the work runs later on the
            // main loop, so what is needed is copied into strings first.
            const bool success = result.Success && !result.Token.empty();
            std::string token = success ? result.Token : std::string();
            std::string message = result.Message;
            OnMainLoop([weak, settled, limit, nameAndVariant, callback, success, token, message] {
                // The flag is tested when the posted work runs, not when the token arrives. A
                // token that comes in time but whose work runs after the limit is dropped, because
                // the caller has already been answered.
                if (*settled) return;
                *settled = true;
                limit->Stop();
                auto self = weak.lock();
                if (!self) {
                    if (callback) callback(std::nullopt);
                } else if (!success) {
                    // An empty token is never sent: the backend could only refuse it.
                    self->MetadataFailed(nameAndVariant,
                                         "no game id token" + (message.empty() ? std::string() : ": " + message),
                                         callback);
                } else {
                    self->SendMetadataRequest(nameAndVariant, token, callback);
                }
            });
        },
        Accounts::Providers::Firebase);
}

void DLCManager::SendMetadataRequest(const std::string& nameAndVariant, const std::string& token,
                                     MetadataCallback callback) {
    using KVKit::WebRequests;
    const std::string path = MetadataRequestPath(nameAndVariant, StoreName());
    const bool dev = KVKit::BuildConfig::Get().IsServerDevEnvironment();
    // Without a base address no request could be formed, so this takes the failure path, which
    // still tries the stored record.
    if (WebRequests::GetKVServerUrl(dev).empty()) {
        MetadataFailed(nameAndVariant, "the game-services address is not set", callback);
        return;
    }
    const WebRequests::RequestHeader headers = {{"X-Veltro-Bundle-Id", Engine::Application::Identifier()},
                                                {"x-veltro-game-user-id-token", token}};
    // A steady clock, so a change of the device time during the request cannot distort the
    // duration reported to analytics.
    const auto start = std::chrono::steady_clock::now();
    std::weak_ptr<DLCManager> weak = weak_from_this();
    try {
        WebRequests::GetRequestKVServer(
            path, headers,
            [weak, nameAndVariant, path, start, callback](Engine::HttpRequest& request) {
                if (auto self = weak.lock())
                    self->OnMetadataAnswer(nameAndVariant, path, request, start, callback);
                else if (callback)
                    callback(std::nullopt);
            },
            dev, METADATA_TIMEOUT_IN_SECONDS);
    } catch (const std::exception& e) {
        // An exception while the request is being set up becomes an ordinary failure, so the
        // caller is answered and not left waiting.
        MetadataFailed(nameAndVariant, e.what(), callback);
    }
}

void DLCManager::OnMetadataAnswer(const std::string& nameAndVariant, const std::string& path,
                                  Engine::HttpRequest& request, std::chrono::steady_clock::time_point start,
                                  const MetadataCallback& callback) {
    using KVKit::WebRequests;
    const Engine::HttpResult& result = request.Result();
    const std::string code = std::to_string(result.statusCode);
    const std::string errorText = result.errorMessage.empty() ? result.body : result.errorMessage;
    std::optional<DLCMetadata> record;
    if (WebRequests::HasError(request)) {
        Engine::Debug::LogError(TextFormat::Format("Failed fetching metadata of dlc [{0}] with error: {1} {2}\n {3}",
                                                   nameAndVariant, code, Quoted(errorText), path));
        // A transport or HTTP error leads to the stored record, which may be older than what the
        // server has but has passed the same checks.
        record = FetchFromCache(nameAndVariant, std::string());
    } else {
        std::string refusal;
        // The answer must pass the same checks as a stored record, including the name and the host
        // list. A usable one is handed on but not written to disk here; that is the job of
        // KeepDownloadedRecord.
        record = UsableRecord(result.body, nameAndVariant, false, &refusal);
        if (record) {
            Engine::Debug::Log(TextFormat::Format(SUCCESS_LOG, "server", record->ToString()));
        } else {
            // Status 200 without a usable record is logged as an error along with the refusal.
            // Other codes that get here only note the switch to the stored record.
            if (result.statusCode == 200)
                Engine::Debug::LogError(
                    TextFormat::Format(
                        "Server returned success (200 OK) but no valid metadata of dlc [{0}] was found: {1}",
                        nameAndVariant, Quoted(result.body)) +
                    refusal);
            Engine::Debug::Log("Getting metadata from cache.");
            record = FetchFromCache(nameAndVariant, std::string());
        }
    }
    if (callback) callback(record);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    dlcAnalytics_->LogMetadataDownload(nameAndVariant, NewRequestId(), elapsed, errorText, code);
}

// The shared end for failures before any server answer: no module, no token, no address or an
// exception. The caller gets the stored record if it is usable, else nothing, and analytics
// receives a duration of zero and the code "0", which is no HTTP status.
void DLCManager::MetadataFailed(const std::string& nameAndVariant, const std::string& reason,
                                const MetadataCallback& callback) {
    Engine::Debug::LogError("Failed fetching metadata of dlc [" + nameAndVariant + "]: " + reason +
                            ". Getting metadata from cache.");
    auto record = FetchFromCache(nameAndVariant, std::string());
    if (callback) callback(record);
    dlcAnalytics_->LogMetadataDownload(nameAndVariant, NewRequestId(), std::chrono::duration<double>(0), reason, "0");
}

}  // namespace Quintara::Content
