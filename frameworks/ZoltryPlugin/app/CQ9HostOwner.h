#pragma once

// The workstation host's extra question to its owner: the plug-in id every file header carries.

#include <cstdint>

class CQ9HostOwner {
public:
    virtual ~CQ9HostOwner() = default;
    virtual int32_t GetFxId() = 0;
};
