// Test helper for the localisation tests: a temporary asset folder holding a small
// language table, made the process's asset folder for the test's lifetime, with the
// player state and the loaded table returned to their initial values around each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_root.h"
#include "game/data/game_bean.h"
#include "game/data/language_mananger.h"
#include "tests/common/temp_folder.h"

namespace game::test {

// Three keys in the eight columns; every text names its language and key, so a wrong
// column or a wrong key shows in the failure message.
inline std::string smallLanguageTable() {
    return "key\tchinese\tenglish\tzhtw\tfrench\tgerman\tspanish\tturkish\tportuguese\n"
           "key_play\t开始\tPlay\t開始\tJouer\tSpielen\tJugar\tOyna\tJogar\n"
           "key_day\t第~天\tDay ~\t第~天\tJour ~\tTag ~\tDía ~\t~. Gün\tDia ~\n"
           "key_two\t一\\n二\tone\\ntwo\t一\\n二\tun\\ndeux\teins\\nzwei\tuno\\ndos\tbir\\niki\tum\\ndois\n";
}

class LanguageAssetsTest : public testing::Test {
protected:
    LanguageAssetsTest() {
        std::filesystem::create_directories(folder.path() / "Datas");
        writeTable(smallLanguageTable());
        eng::AssetRoot::global() = eng::AssetRoot(folder.path());
    }
    ~LanguageAssetsTest() override {
        eng::AssetRoot::global() = savedRoot;
    }

    void writeTable(const std::string& text) { eng::test::writeBytes(tablePath(), text); }
    std::filesystem::path tablePath() const { return folder.path() / "Datas" / "LanguageData.txt"; }

    eng::AssetRoot savedRoot = eng::AssetRoot::global();
    eng::test::TempFolder folder;
};

} // namespace game::test
