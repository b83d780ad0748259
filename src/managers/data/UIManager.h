#pragma once

#include "platform/core/Core.h"

namespace driftkin {

struct FilenameTagVO;

/// Art that the code asks for by name, in one or more variants.
struct UIImageAssetVO : Object {
    int m_Id = 0;
    std::string m_Name;
    std::vector<Ref<FilenameTagVO>> m_Filenames;

    static void describe(Members<UIImageAssetVO>& m);
};

/// The sound of one kind of button.
struct UIButtonSoundVO : Object {
    /// The name of a button symbol, or "default".
    std::string m_Name;
    int m_SoundId = 0;

    static void describe(Members<UIButtonSoundVO>& m);
};

/// Finds named art and button sounds. Names match exactly; an unknown one gives null, empty or 0.
class UIManager {
public:
    static constexpr char kDefaultButtonSound[] = "default";

    static void registerClassAliases();
    static void init();
    static bool inited();

    static std::vector<Ref<FilenameTagVO>> getImageFiles(const std::string& name);
    static Ref<FilenameTagVO> getImageFile(const std::string& name, int index = 0);
    static std::string getImageFilename(const std::string& name, int index = 0);

    static int getButtonSound(const std::string& name);
    static int getDefaultButtonSound();
};

}  // namespace driftkin
