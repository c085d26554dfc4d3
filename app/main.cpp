// cutpath: the game's executable. `cutpath run` plays without a window.

#include <iostream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/RunOptions.h"

namespace {

int Run(const std::vector<std::string>& args) {
    cutpath::RunOptions options;
    std::string error;
    if (!cutpath::ParseRunOptions(args, options, error)) {
        std::cerr << "cutpath run: " << error << '\n';
        return 2;
    }
    cutpath::GameSession session;
    if (!session.Open(options, error)) {
        std::cerr << "cutpath run: " << error << '\n';
        return 1;
    }
    if (!session.LoadScene(error)) {
        std::cerr << "cutpath run: " << error << '\n';
        return 1;
    }
    if (options.events) session.ReportEvents(std::cout);
    session.RunToEnd();
    session.Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        std::cout << cutpath::UsageText();
        return words.empty() ? 2 : 0;
    }
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (words[0] == "run") return Run(rest);
    std::cerr << "cutpath: unknown command \"" << words[0] << "\" (see cutpath --help)\n";
    return 2;
}
