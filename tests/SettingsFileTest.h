#pragma once
// A settings file in a folder of its own under a fresh temp folder; the folder is made by the
// first write, so saving into a missing folder can be tried too.
#include "engine_store/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

class SettingsFileTest : public ::testing::Test {
  protected:
    void Write(const std::string& text) {
        std::filesystem::create_directories(dir);
        std::ofstream(file) << text;
    }
    nlohmann::json Read() {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }

    TempDir tmp;
    std::filesystem::path dir = tmp.path() / "config";
    std::filesystem::path file = dir / "settings.json";
};
