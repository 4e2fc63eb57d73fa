/*
 * Turns panels, outlines, lines and text into triangles appended to the caller's mesh. Panels,
 * outlines and lines get soft edges from a strip, as wide as the feather, whose alpha falls to
 * zero outwards. The first two are built from Contours, lines from four vertices across each
 * point, and text from a quad for each visible glyph plus rectangles for its rules. Y counts
 * upwards, and triangles name their vertices by index, so a contour or point is added before
 * anything joins it.
 */
#include "platform/canvas/mesh/shapes.h"

#include "platform/canvas/text/glyph_atlas.h"

namespace Engine::Shapes {
namespace {

// Proportions of text, in ems.
constexpr float ItalicSlant = 0.2f;
constexpr float IconDrop = 0.18f;
constexpr float RuleWidth = 0.07f;
constexpr float StrikeHeight = 0.27f;
constexpr float UnderlineHeight = -0.16f;

// Concentric contours of one rounded rectangle. All have as many points, so any two can be joined into a band.
class Contours {
public:
    // Larger corners get more steps: a radius of 16 with a feather of 1 gives sqrt(16) * 1.5 = 6,
    // while square corners get 1.
    Contours(UiMesh& mesh, const Rect& rect, float radius, float feather)
        : _mesh(mesh),
          _rect(rect),
          _halfSide(std::min(rect.width, rect.height) / 2),
          _radius(Clamp(radius, 0, _halfSide)),
          _steps(_radius > 0 ? Clamp(CeilToInt(std::sqrt(_radius / std::min(feather, 1.0f)) * 1.5f), 2, 24) : 1) {}

    // Answers the index of the contour's first vertex.
    int Add(float inset, Color tint) {
        inset = std::min(inset, _halfSide);
        const float radius = _radius > 0 ? std::max(_radius - inset, 0.0f) : 0;
        // Reaches from the centre of the rectangle to that of a corner's arc. For 100 by 40 with
        // radius 10, an inset of 2 leaves a radius of 8 and a reach of (40, 10), so the right edge
        // is at 48, 2 short of 50.
        const Vector2 reach = _rect.Size() / 2.0f - (inset + radius);
        const int first = _mesh.VertexCount();
        float quarter = 0;
        for (const Vector2& corner : {Vector2(1, 1), Vector2(-1, 1), Vector2(-1, -1), Vector2(1, -1)}) {
            for (int step = 0; step <= _steps; ++step) {
                const float angle = (quarter + float(step) / float(_steps)) * Pi / 2;
                const Vector2 at = _rect.Center() + corner * reach + radius * Vector2(std::cos(angle), std::sin(angle));
                _mesh.AddVertex({at, tint, (at - _rect.Min()) / _rect.Size(), UiMesh::Paint::Solid});
            }
            ++quarter;
        }
        return first;
    }

    void Join(int outer, int inner) {
        for (int i = 0; i < Points(); ++i) {
            const int next = (i + 1) % Points();
            _mesh.AddQuad(outer + i, outer + next, inner + next, inner + i);
        }
    }

    void Fill(int contour) {
        for (int i = 2; i < Points(); ++i) _mesh.AddTriangle(contour, contour + i - 1, contour + i);
    }

private:
    int Points() const { return 4 * (_steps + 1); }

    UiMesh& _mesh;
    Rect _rect;
    // Initialized in the order of declaration, which matters: the radius is limited by the half
    // side, and the steps follow from the radius.
    float _halfSide, _radius;
    int _steps;
};

bool HasArea(const Rect& rect) { return rect.width > 0 && rect.height > 0; }

Vector2 LeftOf(Vector2 from, Vector2 to) { return Normalized(Vector2(from.y - to.y, to.x - from.x)); }

// The way from a point of the line to its edge, for a half width of one. Sharp turns are kept from spiking.
Vector2 Mitre(std::span<const Vector2> points, size_t i) {
    const Vector2 before = i > 0 ? LeftOf(points[i - 1], points[i]) : Vector2(0);
    const Vector2 after = i + 1 < points.size() ? LeftOf(points[i], points[i + 1]) : Vector2(0);
    const Vector2 middle = Normalized(before + after);
    // At a right angle the dot is 0.71, so the edge moves out by 1.41 and the line keeps its width
    // through the turn. The 0.3 stops this at about 3.3. At an end one neighbour is missing and
    // its dot is 0, hence the larger of the two.
    return middle / std::max({Dot(middle, before), Dot(middle, after), 0.3f});
}

void AddRules(UiMesh& mesh, const TextLayout::Placed& placed, Vector2 pen, Color tint) {
    const float size = placed.Character.Size;
    const auto rule = [&](float height) {
        mesh.AddRect({pen.x, pen.y + height * size, placed.Advance, RuleWidth * size}, tint);
    };
    if (placed.Character.Struck) rule(StrikeHeight);
    if (placed.Character.Underlined) rule(UnderlineHeight);
}

}

void AddPanel(UiMesh& mesh, const Rect& rect, float radius, Color tint, float feather) {
    if (!HasArea(rect)) return;
    Contours contours(mesh, rect, radius, feather);
    const int edge = contours.Add(feather / 2, tint);
    contours.Fill(edge);
    // The fade runs from half a feather inside the edge to half a feather outside, so the true
    // edge lies at half the alpha.
    contours.Join(contours.Add(-feather / 2, tint.WithAlpha(0)), edge);
}

void AddOutline(UiMesh& mesh, const Rect& rect, float radius, float width, Color tint, float feather) {
    if (!HasArea(rect)) return;
    // A line thinner than its feather is drawn as wide as that, and fainter.
    if (width < feather) tint.a *= width / feather;
    // Must follow the fading, which needs the width as asked. A width of 0.25 with a feather of 1
    // is drawn 1 wide at a quarter of the alpha.
    width = std::max(width, feather);

    Contours contours(mesh, rect, radius, feather);
    const int outer = contours.Add(feather / 2, tint);
    const int inner = contours.Add(width - feather / 2, tint);
    contours.Join(outer, inner);
    contours.Join(contours.Add(-feather / 2, tint.WithAlpha(0)), outer);
    contours.Join(inner, contours.Add(width + feather / 2, tint.WithAlpha(0)));
}

void AddPolyline(UiMesh& mesh, std::span<const Vector2> points, float width, Color tint, float feather) {
    std::vector<Vector2> distinct(points.begin(), points.end());
    // Equal neighbours would leave Mitre no direction to work with.
    distinct.erase(std::unique(distinct.begin(), distinct.end(), [](Vector2 a, Vector2 b) { return Near(a, b); }),
                   distinct.end());
    const float core = std::max(width - feather, 0.0f) / 2;
    for (size_t i = 0; i < distinct.size(); ++i) {
        const Vector2 side = Mitre(distinct, i);
        const int here = mesh.VertexCount();
        mesh.AddVertex({distinct[i] + side * (core + feather), tint.WithAlpha(0), {}, UiMesh::Paint::Solid});
        mesh.AddVertex({distinct[i] + side * core, tint, {}, UiMesh::Paint::Solid});
        mesh.AddVertex({distinct[i] - side * core, tint, {}, UiMesh::Paint::Solid});
        mesh.AddVertex({distinct[i] - side * (core + feather), tint.WithAlpha(0), {}, UiMesh::Paint::Solid});
        if (i == 0) continue;
        // The same vertex of the previous point lies 4 back; the three quads are one fade, the
        // core and the other fade.
        for (int strip = here; strip < here + 3; ++strip) mesh.AddQuad(strip - 4, strip - 3, strip + 1, strip);
    }
}

void AddGlyph(UiMesh& mesh, const RichText::Character& character, Vector2 origin, Color tint) {
    const GlyphAtlas::Glyph glyph = GlyphAtlas::Shared().Find(character.Face, character.Code);
    // Has to return before the slant, which would otherwise shift four vertices added earlier.
    if (glyph.Min == glyph.Max) return;
    mesh.AddRect(Rect::FromMinMax(origin + glyph.Min * character.Size, origin + glyph.Max * character.Size), tint,
                 UiMesh::Paint::Glyph, Rect::FromMinMax(glyph.UvMin, glyph.UvMax));
    if (!character.Italic) return;
    for (UiMesh::Vertex& corner : std::span(mesh.Vertices).last(4)) {
        // Shifts each corner by its height above the origin: 10 up moves 2 to the right, and what
        // hangs below moves left.
        corner.Position.x += (corner.Position.y - origin.y) * ItalicSlant;
    }
}

void AddText(UiMesh& mesh, const TextLayout& text, const Rect& box, Vector2 align, Color tint) {
    const float top = box.Max().y - (box.height - text.Size().y) * (1 - align.y);
    for (const TextLayout::Line& line : text.Lines()) {
        const Vector2 start(box.x + (box.width - line.Width) * align.x, top + line.Baseline);
        for (size_t i = line.First; i < line.End; ++i) {
            const TextLayout::Placed& placed = text.Characters()[i];
            const RichText::Character& character = placed.Character;
            if (character.Code == U'\n') continue;
            // A character's own alpha is multiplied by that of the text, 0.5 and 0.5 giving 0.25,
            // so fading the text fades it too.
            const Color own = character.Tint ? character.Tint->WithAlpha(character.Tint->a * tint.a) : tint;
            const Vector2 pen = start + Vector2(placed.X, 0);
            // Only the glyph is lowered; the rules are drawn from the pen itself.
            const float drop = character.Face == Fonts::Face::Icons ? IconDrop * character.Size : 0;
            AddGlyph(mesh, character, pen - Vector2(0, drop), own);
            AddRules(mesh, placed, pen, own);
        }
    }
}

}
