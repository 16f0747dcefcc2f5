#pragma once
#include <functional>
#include <sstream>
#include <stack>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Math.h"

namespace Engine {
class Camera;
}

namespace KVKit {

// Small platform facts, paths and packaged files, a connectivity probe, text helpers, command
// line access and console output. Main thread only.
class Utils {
public:
    enum class BaseFolder { StreamingAssets = 0, PersistentDataPath = 1, DataPath = 2 };

    static constexpr int INTERNET_CONNECTION_TIMEOUT_IN_MS = 5000;

    // ---- platform facts -----------------------------------------------------------------------
    static constexpr bool IsDevelopmentBuild = false;
    static bool IsEditor() { return false; }
    static bool IsEditorPlatform() { return false; }
    static bool IsRunningUnitTests() { return false; }
    static int GetiOSVersion() { return 0; }
    // The scene's main camera, or null.
    static Engine::Camera* camera();
    // Half the main camera's visible width and height in world units: (orthographic size *
    // screen width / screen height, orthographic size). Without a main camera (the engine's
    // cameras are all orthographic) it logs that and gives (0, 0).
    static Engine::Vector2 GetCameraExtents();
    // The main camera's position less, or plus, its extents.
    static Engine::Vector2 GetCameraBoundsMin();
    static Engine::Vector2 GetCameraBoundsMax();

    // ---- paths and files ----------------------------------------------------------------------
    // The packaged data folder, and the packaged read-only files beneath it ("/StreamingAssets/").
    static std::string DataPath();
    static std::string defaultStreamingAssets();
    // Where the packaged read-only files lie on a phone: inside the Android package
    // ("jar:file://<data>!/assets/") and in the iOS bundle ("<data>/Raw/"). This desktop build
    // reads its own from defaultStreamingAssets.
    static std::string androidStreamingAssets();
    static std::string iosStreamingAssets();
    static std::string TranslateBaseFolder(BaseFolder baseFolder);
    // Joins with exactly one separator (one trailing and one leading separator are dropped).
    static std::string MergePath(std::string_view path1, std::string_view path2);
    // The parts joined in order; a rooted later part replaces what came before. None: "".
    static std::string CombinePath(const std::vector<std::string>& paths);
    // All parts but the last; fewer than two parts: "".
    static std::string GetParentFolder(std::string_view folderPath);
    static void CreateFolderStructure(const std::string& folderPath);
    // Throws std::runtime_error naming the file when it cannot be read.
    static std::string ReadTextFile(std::string_view relativePath, BaseFolder baseFolder);
    // Copies fromFile of fromFolder over toFile of toFolder, then calls OnFinishedLoading.
    static void RestoreFileFromDefault(std::string_view fromFile, std::string_view toFile, BaseFolder fromFolder,
                                       BaseFolder toFolder, float timeout,
                                       const std::function<void()>& OnFinishedLoading);
    // The cached copy's text, copied first from the fallback folder when missing.
    static std::string ReadCachedTextFile(std::string_view relativePath, BaseFolder fallbackPath,
                                          BaseFolder cachedFolder);
    // Whether the packaged file exists; a path leaving the packaged folder counts as missing.
    static void isFileInStreamingAssets(std::string_view filePath, const std::function<void(bool)>& callback);
    // The packaged file's text; empty when it is missing or the path leaves the packaged folder.
    static void ReadFileInStreamingAssets(std::string_view filePath, const std::function<void(std::string)>& callback);

    // ---- connectivity -------------------------------------------------------------------------
    // Blocking GET of the probe address (a setting; QUINTARA_CONNECTIVITY_PROBE_URL or
    // SetConnectivityProbeAddress): true on a 2xx answer. Within 1 s of the last probe the last
    // answer is returned without a request.
    static bool CheckInternetConnection();
    static void SetConnectivityProbeAddress(std::string address);
    // Forgets the last probe (tests).
    static void ResetConnectivityProbe();

    // ---- text ---------------------------------------------------------------------------------
    // The first character upper-cased, the rest lower-cased (ASCII); "" stays "".
    static std::string ToUpperFirst(std::string_view s);
    // An empty list is logged and is an ArgumentException.
    static std::string ConcatenateAsCamelCase(const std::vector<std::string>& stringArray);
    static std::string SnakeToCamelCase(std::string_view s);
    static float ParseFloatString(std::string_view stringValue, float defaultValue);

    // ---- enumerations -------------------------------------------------------------------------
    // An enumeration's members are named by a table type: any type with a static array `Names`
    // of {member, name} pairs (the stored enumerations' EnumNames<E> are such tables). Names
    // match exactly.
    // The member named by the text and true; otherwise the enumeration's default value and false.
    template <class Names, class T>
    static bool TryParse(std::string_view enumValueStr, T& returnValue) {
        for (const auto& [member, name] : Names::Names)
            if (enumValueStr == name) {
                returnValue = member;
                return true;
            }
        returnValue = T{};
        return false;
    }
    // The member named by the text, or defaultValue.
    template <class Names, class T>
    static T ToEnum(std::string_view enumValueStr, T defaultValue) {
        T value{};
        return TryParse<Names>(enumValueStr, value) ? value : defaultValue;
    }

    // ---- command line -------------------------------------------------------------------------
    static void SetCommandLineArgs(std::vector<std::string> args);
    static std::string GetCmdArg(std::string_view name, std::string defaultValue);
    static bool GetCmdFlag(std::string_view name);

    // ---- console ------------------------------------------------------------------------------
    template <class... V>
    static void DebugLog(const V&... values) {
        std::ostringstream line;
        ((line << values << ' '), ...);
        Engine::Debug::Log(line.str());
    }
    template <class T>
    static void DebugStack(std::stack<T> stack, std::string_view stackName) {
        std::ostringstream text;
        text << stackName;
        for (; !stack.empty(); stack.pop()) text << '\n' << stack.top();
        Engine::Debug::Log(text.str());
    }
    static void DispatchEvent(const std::function<void()>& action) {
        if (action) action();
    }
};

}  // namespace KVKit
