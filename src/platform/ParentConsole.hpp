#pragma once

namespace loam {

/// A Windows GUI program starts without a console: started from one, it
/// writes to that one (--help and --version print there, messages show),
/// unless its output is redirected already.
class ParentConsole {
public:
    static void attach();
};

}
