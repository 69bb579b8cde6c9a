#pragma once
// A directory tree of the running test's own in the temporary directory, made empty when the
// tree is made and removed with it.

#include <string>

class TempTree {
public:
    explicit TempTree(const std::string& name);
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The tree's directory, without a trailing '/'.
    const std::string& Root() const { return root; }
    // Root() + "/" + relative.
    std::string Path(const std::string& relative) const;
    // A relative path ending in '/' makes a directory, any other an empty file; missing parent
    // directories are made too.
    void Add(const std::string& relative) const;
    // Add for the numbers 0 .. count - 1 put into a printf format ("f%03d.mod").
    void AddNumbered(const char* format, int count) const;

private:
    std::string root;
};
