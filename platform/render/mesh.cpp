#include "platform/render/mesh.h"

#include "platform/assets/registry.h"

namespace Engine {

REGISTER_TYPE(Mesh)

Mesh::Mesh(Modelling::Piece pieces) : _pieces(std::move(pieces)), _geometry(Modelling::Compose(_pieces)) {}

void Mesh::SetGeometry(MeshData geometry) {
    geometry.Commit();
    _geometry = std::move(geometry);
}

void Mesh::OnLoaded() {
    try {
        _geometry = Modelling::Compose(_pieces);
    } catch (const InvalidDataError& error) {
        throw ContentError("model " + Name() + ": " + error.what());
    }
}

}
