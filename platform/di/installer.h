// A named group of bindings. `container.Install<MyInstaller>()` runs one; assets and components can be installers too.
#pragma once

namespace Di {

class Container;

class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace Di
