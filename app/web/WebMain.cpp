// The page's program: the game in a browser tab (see WebGame.h). The page hands
// it its URL's query as command-line words.

#include <string>
#include <vector>

#include "app/web/WebGame.h"

int main(int argc, char** argv) { return cutpath::web::Start(std::vector<std::string>(argv + 1, argv + argc)); }
