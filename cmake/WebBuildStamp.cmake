# Run after the page's link (cmake -P, from app/web/CMakeLists.txt) in the page's folder OUT:
# names the build by its files and writes what depends on that name.
#   - the version: the first 16 hex digits of the SHA-256 of index.js, index.wasm and index.data;
#   - index.html: its BUILD placeholder becomes {"version": ..., "files": {name: bytes}}, the
#     sizes the page's downloads are checked against (shell.html);
#   - sw.js: the service worker (SW, app/web/sw.js) with the version in it, so that a new build
#     is a new worker and a new cache.
# Inputs: OUT, SW.
foreach(name index.js index.wasm index.data)
  file(SHA256 "${OUT}/${name}" _hash)
  string(APPEND _all "${_hash}")
endforeach()
string(SHA256 _version "${_all}")
string(SUBSTRING "${_version}" 0 16 _version)
file(SIZE "${OUT}/index.wasm" _wasm)
file(SIZE "${OUT}/index.data" _data)
set(_build "{\"version\": \"${_version}\", \"files\": {\"index.wasm\": ${_wasm}, \"index.data\": ${_data}}}")

file(READ "${OUT}/index.html" _html)
string(FIND "${_html}" "{ /* @CUTPATH_BUILD@ */ }" _at)
if(_at LESS 0)
  message(FATAL_ERROR "${OUT}/index.html has no build placeholder")
endif()
string(REPLACE "{ /* @CUTPATH_BUILD@ */ }" "${_build}" _html "${_html}")
file(WRITE "${OUT}/index.html" "${_html}")

file(READ "${SW}" _sw)
string(REPLACE "@CUTPATH_VERSION@" "${_version}" _sw "${_sw}")
file(WRITE "${OUT}/sw.js" "${_sw}")
message(STATUS "web: build ${_version}")
