// A world of 128 x 128 tiles with empty tables, emptied again after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/globals.h"
#include "app/random.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRegistry();
    g_Map.m_Width = g_Map.m_Height = 128;
    g_MapWidth = g_MapHeight = 128;
    g_NetGame = 0;
  }
  void TearDown() override {
    ClearRegistry();
    g_Map.DeleteObjects();
    g_SharedRandomTable = nullptr;
    g_SharedRandomCount = 0;
  }
  // The shared stream yields these values in turn.
  void SetSharedRandom(std::vector<uint16_t> values) {
    random_ = std::move(values);
    g_SharedRandomTable = random_.data();
    g_SharedRandomCount = static_cast<int>(random_.size());
    g_SyncRandom = 0;
  }

 private:
  std::vector<uint16_t> random_;
};
