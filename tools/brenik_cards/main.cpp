// Writes the factory card library: brenik_factory_cards <path of Factory.cards>.
#include <cstdio>
#include <filesystem>
#include <string>

#include "BrenikFactoryCards.h"

// Returns 2 for a wrong argument count, 1 when the write fails and 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brenik_factory_cards <Factory.cards>\n");
        return 2;
    }
    const std::filesystem::path path(argv[1]);
    std::error_code ec;
    // A bare "Factory.cards" has no parent to create; passing ec keeps a filesystem error from
    // throwing, so the write below still runs.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    std::string why;
    if (!velmar::brenik::cards::WriteFactoryCards(path.string(), &why)) {
        std::fprintf(stderr, "brenik_factory_cards: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
