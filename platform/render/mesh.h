#pragma once

#include "platform/assets/asset.h"
#include "platform/render/mesh_data.h"
#include "platform/render/modelling/piece.h"

namespace Engine {

// A shape to draw. In content it is a model: one piece, usually a group of others.
class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(MeshData geometry) { SetGeometry(std::move(geometry)); }

    const MeshData& Geometry() const { return _geometry; }
    // A lighter form of a jointed model, with the same joints, for where it looks small; null when there is none.
    const MeshData* Distant() const { return _distant.Vertices.empty() ? nullptr : &_distant; }
    void SetGeometry(MeshData geometry);
    const Modelling::Piece& Pieces() const { return _pieces; }

    void OnLoaded() override;
    template <class Fields>
    void VisitFields(Fields& fields) {
        _pieces.VisitFields(fields);
    }

private:
    void Build();

    Modelling::Piece _pieces;
    MeshData _geometry;
    MeshData _distant;
};

}
