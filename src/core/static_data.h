#pragma once
// The fish parameter table: frame counts, sizes and collision circles of the ordinary fish.
// Loaded from the package on first use.

#include <memory>
#include <string>

#include "core/key_table.h"

namespace reef {

class StaticData : public KeyTable {
  public:
    static constexpr const char* kFile = "scene/fishinfo.plist";

    // The instance, loading the file on the first call.
    static StaticData& sharedStaticData();
    // Drops the instance; the next access loads the file again.
    static void purge();

    const std::string& getStaticDataPath() const { return path(); }

  private:
    StaticData() : KeyTable(kFile) {}
    static std::unique_ptr<StaticData>& instance();
};

}  // namespace reef
