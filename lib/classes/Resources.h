// The resource list: named, typed byte strings registered at start-up, such
// as the window descriptions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TResource {
    std::string Name;
    std::string Type;   // upper case
    std::string Value;  // counted bytes, zeros included
};

class TResourceList {
public:
    // Joins the pieces into one value; with no pieces nothing is registered.
    // An earlier record of the same name is not looked for.
    void Add(std::string_view Name, std::string_view Type, const std::vector<std::string_view>& Pieces);
    // By name without regard to case; the type plays no part. Null when none.
    const TResource* Find(std::string_view Name);
    std::size_t Count() const { return FItems.size(); }

private:
    std::vector<TResource> FItems;
    bool FSorted = true;
};

// The process's one list.
TResourceList& Resources();

std::string_view AsBytes(std::span<const unsigned char> Data);
