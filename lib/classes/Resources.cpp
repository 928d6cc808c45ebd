/*
 * Keeps one process-wide list of named, typed byte strings. Add appends a record and marks the
 * list unsorted. Find sorts the list by case-insensitive name only when something was added since
 * the last lookup, then binary-searches it, so many adds followed by lookups cost a single sort.
 */
#include "classes/Resources.h"

#include <algorithm>
#include <cctype>

namespace {

// Compares byte by byte after tolower; when one name is a prefix of the other, the shorter sorts
// first, e.g. "ab" against "AB" gives 0 and "ab" against "abc" gives -1.
int CompareText(std::string_view A, std::string_view B)
{
    const std::size_t N = std::min(A.size(), B.size());
    for (std::size_t I = 0; I < N; ++I) {
        int CA = std::tolower(static_cast<unsigned char>(A[I]));
        int CB = std::tolower(static_cast<unsigned char>(B[I]));
        if (CA != CB)
            return CA < CB ? -1 : 1;
    }
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

}  // namespace

void TResourceList::Add(std::string_view Name, std::string_view Type, const std::vector<std::string_view>& Pieces)
{
    if (Pieces.empty())
        return;
    TResource R{std::string(Name), std::string(Type), {}};
    std::transform(R.Type.begin(), R.Type.end(), R.Type.begin(),
                   [](char C) { return static_cast<char>(std::toupper(static_cast<unsigned char>(C))); });
    for (std::string_view Piece : Pieces)
        R.Value.append(Piece);
    FItems.push_back(std::move(R));
    FSorted = false;
}

const TResource* TResourceList::Find(std::string_view Name)
{
    auto Less = [](const TResource& A, const TResource& B) { return CompareText(A.Name, B.Name) < 0; };
    if (!FSorted) {
        // A stable sort keeps records of equal name in the order they were added, so the lookup
        // below returns the earliest-added one.
        std::stable_sort(FItems.begin(), FItems.end(), Less);
        FSorted = true;
    }
    auto It = std::lower_bound(FItems.begin(), FItems.end(), Name,
                               [](const TResource& R, std::string_view N) { return CompareText(R.Name, N) < 0; });
    // lower_bound only yields the first record not less than Name, so a different name there means
    // there is no match.
    if (It == FItems.end() || CompareText(It->Name, Name) != 0)
        return nullptr;
    return &*It;
}

TResourceList& Resources()
{
    // Built on the first call and shared by every caller afterwards.
    static TResourceList List;
    return List;
}

std::string_view AsBytes(std::span<const unsigned char> Data)
{
    // Views the same bytes without copying, so Data must outlive the returned view.
    return {reinterpret_cast<const char*>(Data.data()), Data.size()};
}
