#pragma once
// Where a resource name lies on disk: the full-path rule shared by the
// archives and the loader. Names keep the title's form ("\" between folders);
// the file-system boundary (core/Files.h) maps the result.

#include <string>

// A network path ("\\server\...") or a drive path ("C:...") is returned as it
// is. Any other name is joined to base (or, when base is empty, to the
// program's folder): a trailing "\" of the base is dropped, a "\" is put
// between them unless name starts with one, and name is lower-cased (the
// data folder is stored in lower case). The base keeps its letter case.
std::string ResourceFullPath(const std::string& base, const std::string& name);

// Every "~" in name replaced by language, left to right.
std::string LocalizedName(const std::string& name, const std::string& language);
