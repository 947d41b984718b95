/*
 * Draws a faceted glass ball over a shadowed checkerboard and returns it as a square RGB image.
 * The outline gives the ball's centre and radius, from which the facet map is built once: corners,
 * links between them, faces, one normal per face, then a block grid for lookup. Each pixel near or
 * inside the outline then averages several shading samples, and each sample looks up a front
 * facet, follows the refracted ray to a back facet and out into a painted backdrop. One random
 * generator, seeded from the settings, feeds corner placement first and normals second, so
 * reordering those steps changes the picture.
 */
#include "PictureRenderers.h"
#include "PictureStudio.h"

namespace kelva_pictures
{
    // Maps pane corners from their own units into picture pixels by scale, then offset. With
    // frameX 100 and frameScale 2, a corner at x = 30 lands at 160.
    std::vector<Triangle> panesInPicture (const LensSettings& s)
    {
        std::vector<Triangle> out;
        for (const auto& pane : s.panes)
        {
            Triangle t;
            for (size_t i = 0; i < 3; ++i)
                t[i] = { s.frameX + s.frameScale * pane[i].x, s.frameY + s.frameScale * pane[i].y };
            out.push_back (t);
        }
        return out;
    }

    namespace
    {
        // Compares the signs of the point's side value against the three edges. Mixed signs mean
        // outside, so either winding works. A zero is neither sign, so points on an edge count as
        // inside, and neighbouring faces both claim their shared edge.
        bool insideTriangle (const Triangle& t, double x, double y) noexcept
        {
            auto side = [&] (juce::Point<double> a, juce::Point<double> b)
            { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };

            const auto d0 = side (t[0], t[1]), d1 = side (t[1], t[2]), d2 = side (t[2], t[0]);
            const auto hasNeg = d0 < 0 || d1 < 0 || d2<0, hasPos = d0> 0 || d1 > 0 || d2 > 0;
            return ! (hasNeg && hasPos);
        }

        // The distance is unsigned, the same just inside and just outside a side, so callers pair
        // it with insideTriangle when the side matters.
        double triangleEdgeDistance (const Triangle& t, double x, double y) noexcept
        {
            return std::min ({ segmentDistance (t[0], t[1], x, y), segmentDistance (t[1], t[2], x, y),
                               segmentDistance (t[2], t[0], x, y) });
        }

        using P2 = juce::Point<double>;

        // Twice the signed area of triangle o, a, b, and zero when the three lie on a line. For
        // (0,0), (4,0), (0,3) it gives 12, for an area of 6.
        double cross (P2 o, P2 a, P2 b) noexcept { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

        /** True when the segments a-b and c-d cross at a point inside both (shared ends don't count). */
        bool properlyCross (P2 a, P2 b, P2 c, P2 d) noexcept
        {
            // A shared end or a corner lying on the other segment makes one of these values about
            // zero, which fails both sign tests. Overlapping collinear segments therefore don't
            // count as crossing either, and linkCorners needs its own test for them.
            const auto d1 = cross (a, b, c), d2 = cross (a, b, d), d3 = cross (c, d, a), d4 = cross (c, d, b);
            return ((d1 > 1e-9 && d2 < -1e-9) || (d1 < -1e-9 && d2 > 1e-9))
                   && ((d3 > 1e-9 && d4 < -1e-9) || (d3 < -1e-9 && d4 > 1e-9));
        }

        /** The crystal's facets: a triangulation that keeps the panes as faces. */
        class FacetMap
        {
        public:
            // The steps depend on each other: links index the corners, faces need the links, and
            // normals and blocks need the finished faces. The centre and radius must be set before
            // the body runs because ballNormal reads them.
            FacetMap (const LensSettings& s, P2 centreIn, double radiusIn) : centre (centreIn), radius (radiusIn)
            {
                const auto panes = panesInPicture (s);
                SplitMix64 rng (s.seed);

                placeCorners (s, panes, rng);
                const auto linked = linkCorners (s, panes);
                findFaces (panes, linked);

                // Pushed in face order, so a face's index is also the index of its normal. The
                // normal is taken at the face's centroid.
                for (const auto& f : faces)
                    normals.push_back (ballNormal ((f[0] + f[1] + f[2]) / 3.0, rng, s.normalJitter));

                buildBlocks (s.size);
            }

            /** Face index at (x, y) and the distance in pixels to its nearest edge. */
            int facetAt (double x, double y, double& edge) const noexcept
            {
                // Clamping lets callers ask about points off the picture, such as where a ray
                // meets the back of the ball. In a 480 pixel picture with 20 blocks a side, x =
                // 500 gives 20 and is pulled back to 19.
                const auto bx = juce::jlimit (0, blocksPerSide - 1, (int) (x / blockSize));
                const auto by = juce::jlimit (0, blocksPerSide - 1, (int) (y / blockSize));
                int nearest = 0;
                auto nearestEdge = std::numeric_limits<double>::max();

                // Faces are listed in rising index order, so on a shared edge the lower index
                // wins, and a pane wins over a filler face.
                for (auto f : blocks[(size_t) (by * blocksPerSide + bx)])
                {
                    const auto& t = faces[(size_t) f];
                    const auto d = triangleEdgeDistance (t, x, y);

                    if (insideTriangle (t, x, y))
                    {
                        edge = d;
                        return f;
                    }

                    if (d < nearestEdge)
                    {
                        nearestEdge = d;
                        nearest = f;
                    }
                }

                // Outside every face (beyond the corners' hull): the nearest one, edge-on.
                edge = 0;
                return nearest;
            }

            Vec3 normal (int facet) const noexcept { return normals[(size_t) facet]; }
            size_t size() const noexcept { return faces.size(); }

        private:
            // The order of insertion is a contract: linkCorners works out the pane corners'
            // indices from it, so nothing may be put between the outline and the panes.
            void placeCorners (const LensSettings& s, const std::vector<Triangle>& panes, SplitMix64& rng)
            {
                // Corners: the outline's, the panes', then spaced fillers between them.
                for (const auto& p : s.outline)
                    corners.push_back (p);
                for (const auto& t : panes)
                    for (const auto& p : t)
                        corners.push_back (p);

                // Both tests are needed: the middle of a large pane can be further than the margin
                // from its edges and would pass the distance test alone.
                auto farFromPanes = [&] (P2 p)
                {
                    for (const auto& t : panes)
                        if (insideTriangle (t, p.x, p.y) || triangleEdgeDistance (t, p.x, p.y) < s.paneMargin)
                            return false;
                    return true;
                };

                // Rejected points still use up their two random values, so the normals start at
                // the same place in the random sequence however many fillers are accepted.
                for (int attempt = 0; attempt < 20000; ++attempt)
                {
                    // Braces fix the evaluation order, so x takes the first random value and y the
                    // second.
                    const P2 p { rng.uniform (0, s.size), rng.uniform (0, s.size) };
                    if (! insidePolygon (s.outline, p.x, p.y) || polygonEdgeDistance (s.outline, p.x, p.y) < s.rimInset
                        || ! farFromPanes (p))
                        continue;

                    // Measured against outline and pane corners as well as earlier fillers. With a
                    // spacing of 40, a point 39 pixels from a corner is dropped and one exactly 40
                    // away is kept.
                    const auto spaced = std::all_of (corners.begin(), corners.end(),
                                                     [&] (P2 c) { return c.getDistanceFrom (p) >= s.facetSpacing; });
                    if (spaced)
                        corners.push_back (p);
                }
            }

            /** Which corners an edge links, as an n x n table. */
            std::vector<char> linkCorners (const LensSettings& s, const std::vector<Triangle>& panes) const
            {
                // Edges: every pane edge, then the shortest edges that cross none taken so far.
                std::vector<std::pair<int, int>> edges;
                // With 12 outline points, pane 2 has corners 12 + 3 * 2 = 18, 19 and 20, and the
                // modulo closes the triangle by linking 20 back to 18. Pane edges go in untested,
                // so later edges must give way to them.
                const auto paneBase = (int) s.outline.size();
                for (int t = 0; t < (int) panes.size(); ++t)
                    for (int k = 0; k < 3; ++k)
                        edges.push_back ({ paneBase + 3 * t + k, paneBase + 3 * t + (k + 1) % 3 });

                // Each pair appears once with the lower index first, so 100 corners give 4950
                // candidates.
                std::vector<std::pair<int, int>> candidates;
                for (int i = 0; i < (int) corners.size(); ++i)
                    for (int j = i + 1; j < (int) corners.size(); ++j)
                        candidates.push_back ({ i, j });

                // Shortest first is what makes the greedy choice favour compact faces. Ties, such
                // as the two diagonals of a square, keep index order because the sort is stable,
                // so the same settings give the same facets. Squared lengths sort the same way as
                // lengths.
                std::stable_sort (
                    candidates.begin(), candidates.end(),
                    [this] (auto a, auto b)
                    {
                        return corners[(size_t) a.first].getDistanceSquaredFrom (corners[(size_t) a.second])
                               < corners[(size_t) b.first].getDistanceSquaredFrom (corners[(size_t) b.second]);
                    });

                const auto n = corners.size();
                std::vector<char> linked (n * n, 0);
                // Both directions are stored because a pane's closing edge runs from a higher to a
                // lower index, while the lookups below and in findFaces put the lower index first.
                for (auto e : edges)
                    linked[(size_t) e.first * n + (size_t) e.second] =
                        linked[(size_t) e.second * n + (size_t) e.first] = 1;

                for (auto c : candidates)
                {
                    if (linked[(size_t) c.first * n + (size_t) c.second])
                        continue;

                    const auto a = corners[(size_t) c.first], b = corners[(size_t) c.second];
                    // The edge list grows as candidates are accepted, so each one is tested
                    // against the pane edges and the shorter edges already taken.
                    const auto crosses = std::any_of (
                        edges.begin(), edges.end(),
                        [&] (auto e)
                        { return properlyCross (a, b, corners[(size_t) e.first], corners[(size_t) e.second]); });

                    // An edge through a corner would leave a sliver: skip those too.
                    auto throughCorner = false;
                    // The crossing test misses this case, since edges that end at the corner being
                    // passed over only touch the candidate.
                    for (size_t k = 0; k < n && ! throughCorner; ++k)
                        if ((int) k != c.first && (int) k != c.second
                            && segmentDistance (a, b, corners[k].x, corners[k].y) < 1e-6)
                            throughCorner = true;

                    if (! crosses && ! throughCorner)
                    {
                        edges.push_back (c);
                        linked[(size_t) c.first * n + (size_t) c.second] =
                            linked[(size_t) c.second * n + (size_t) c.first] = 1;
                    }
                }

                return linked;
            }

            // Rebuilds triangles from the link table by visiting index triples i < j < k, so each
            // triple is considered once.
            void findFaces (const std::vector<Triangle>& panes, const std::vector<char>& linked)
            {
                const auto n = corners.size();

                // Faces: the panes first (so their indices are 0..6), then every empty triangle of edges.
                for (int t = 0; t < (int) panes.size(); ++t)
                    faces.push_back ({ panes[(size_t) t][0], panes[(size_t) t][1], panes[(size_t) t][2] });

                for (size_t i = 0; i < n; ++i)
                    for (size_t j = i + 1; j < n; ++j)
                    {
                        if (! linked[i * n + j])
                            continue;
                        for (size_t k = j + 1; k < n; ++k)
                        {
                            if (! linked[i * n + k] || ! linked[j * n + k])
                                continue;

                            const Triangle t { corners[i], corners[j], corners[k] };
                            // The value is twice the area, so triangles under half a square pixel
                            // are dropped. A base of 40 with a height of 0.02 gives 0.8 and goes.
                            if (std::abs (cross (t[0], t[1], t[2])) < 1.0)
                                continue;

                            // Three linked corners can surround others. Such a triangle is already
                            // split into smaller faces, and keeping it would lay a second face
                            // over them.
                            auto empty = true;
                            for (size_t m = 0; m < n && empty; ++m)
                                if (m != i && m != j && m != k && insideTriangle (t, corners[m].x, corners[m].y))
                                    empty = false;

                            // The panes are already in the list, and their edges are in the table
                            // too, so this search finds them again and has to leave them out.
                            const auto isPane = std::any_of (faces.begin(), faces.begin() + (long) panes.size(),
                                                             [&] (const Triangle& f) { return samePoints (f, t); });

                            if (empty && ! isPane)
                                faces.push_back (t);
                        }
                    }
            }

            // Compares corners in whatever order they are listed, with a small tolerance.
            static bool samePoints (const Triangle& a, const Triangle& b) noexcept
            {
                for (const auto& p : a)
                    if (std::none_of (b.begin(), b.end(), [&] (P2 q) { return q.getDistanceFrom (p) < 1e-9; }))
                        return false;
                return true;
            }

            // Treats the point as lying on a ball seen from the front, with z towards the viewer:
            // an offset of 0.6 radii gives (0.6, 0, 0.8). Capping r2 at 0.96 keeps z at 0.2 or
            // more before jitter, so rim facets still face the viewer somewhat. The jitter tilts
            // facets apart, half as strongly in z, and the sum is scaled back to unit length.
            Vec3 ballNormal (P2 p, SplitMix64& rng, double jitter) const
            {
                const auto d = (p - centre) / radius;
                const auto r2 = std::min (0.96, d.x * d.x + d.y * d.y);
                const Vec3 n { d.x, d.y, std::sqrt (1.0 - r2) };
                return (n
                        + Vec3 { rng.uniform (-jitter, jitter), rng.uniform (-jitter, jitter),
                                 rng.uniform (-jitter, jitter) * 0.5 })
                    .normalised();
            }

            void buildBlocks (int size)
            {
                // Rounds up so a partial block at the far side is covered: 500 pixels need 21
                // blocks, which span 504.
                blocksPerSide = (size + blockSize - 1) / blockSize;
                blocks.resize ((size_t) (blocksPerSide * blocksPerSide));
                // This comes to 36 pixels on each side of a face's bounding box.
                const auto reach = blockSize * 1.5;   // lists also hold near faces, for points outside the hull

                for (int f = 0; f < (int) faces.size(); ++f)
                {
                    const auto& t = faces[(size_t) f];
                    const auto x0 = std::min ({ t[0].x, t[1].x, t[2].x }) - reach,
                               x1 = std::max ({ t[0].x, t[1].x, t[2].x }) + reach;
                    const auto y0 = std::min ({ t[0].y, t[1].y, t[2].y }) - reach,
                               y1 = std::max ({ t[0].y, t[1].y, t[2].y }) + reach;

                    // A face goes into each block its widened box touches, clipped to the grid.
                    // The box is coarser than the triangle, so facetAt still does the exact test.
                    for (int by = std::max (0, (int) (y0 / blockSize));
                         by <= std::min (blocksPerSide - 1, (int) (y1 / blockSize)); ++by)
                        for (int bx = std::max (0, (int) (x0 / blockSize));
                             bx <= std::min (blocksPerSide - 1, (int) (x1 / blockSize)); ++bx)
                            blocks[(size_t) (by * blocksPerSide + bx)].push_back (f);
                }
            }

            P2 centre;
            double radius;
            std::vector<P2> corners;
            std::vector<Triangle> faces;
            // Parallel to faces: entry i belongs to face i.
            std::vector<Vec3> normals;
            static constexpr int blockSize = 24;
            int blocksPerSide = 0;
            // One list of face indices per block, row by row: block (bx, by) is at by *
            // blocksPerSide + bx.
            std::vector<std::vector<int>> blocks;
        };

        struct Crystal
        {
            // Held by reference, so the settings must outlive the crystal.
            const LensSettings& settings;
            juce::Point<double> centre;
            double radius;
            FacetMap facets;
            Studio studio;

            Crystal (const LensSettings& s, juce::Point<double> c, double r)
                : settings (s), centre (c), radius (r), facets (s, c, r)
            {
                // These lights feed the reflections off the front facets. Light seen through the
                // ball comes from behind() instead, so the two can be tuned apart.
                studio.keyPower = 4.0;
                studio.fillPower = 2.0;
                studio.stripPower = 1.2;
                studio.ambient = 0.06;
            }

            /** What the ball looks through to: a light backdrop, brighter at the top,
            with a window behind it at the upper left, a dark card to the right and
            the darker table below. */
            static Vec3 behind (Vec3 d) noexcept
            {
                d = d.normalised();
                // Picture y runs downwards, so up is negative: straight up gives 0.46 and straight
                // down 0.14. The steps below depend on order, since a multiplication dims what was
                // added before it but not what is added later.
                auto level = 0.30 + 0.16 * (-d.y);
                // Rays leaving the back have negative z, while the boxes are placed at positive z,
                // so x and z are flipped first. A ray towards (-0.45, -0.50, -0.74), up and to the
                // left, lines up with this window.
                level += 3.2 * Studio::box (Vec3 { -d.x, d.y, -d.z }, { 0.45, -0.50, 0.74 }, 0.30, 0.26);
                level += 1.1 * Studio::box (Vec3 { -d.x, d.y, -d.z }, { -0.62, 0.10, 0.78 }, 0.10, 0.45);
                level *= 1.0 - 0.85 * Studio::box (Vec3 { -d.x, d.y, -d.z }, { -0.35, -0.05, 0.93 }, 0.08, 0.5);
                level *= 1.0 - 0.55 * Studio::box (Vec3 { -d.x, d.y, -d.z }, { 0.25, 0.30, 0.92 }, 0.22, 0.05);
                level += 0.9 * Studio::box (Vec3 { -d.x, d.y, -d.z }, { 0.05, 0.05, 1.0 }, 0.05, 0.05);
                level *= 0.85 + 0.3 * smoothstep (-0.4, 0.4, d.x * 0.7 - d.y * 0.5);
                // Below d.y = 0.45 a fifth of the light is left, which makes the table.
                level *= 1.0 - 0.80 * smoothstep (0.25, 0.45, d.y);
                level *= 1.0 - 0.6 * smoothstep (0.55, 0.8, std::abs (d.x));
                return { level * 0.93, level * 0.97, level * 1.03 };
            }

            // Returns linear light that may exceed 1; the caller tone-maps it. Coordinates are
            // picture pixels, and outlineEdge is the distance to the silhouette.
            Vec3 shade (double x, double y, double outlineEdge) const noexcept
            {
                double edge = 0;
                const auto n = facets.normal (facets.facetAt (x, y, edge));
                const Vec3 view { 0, 0, -1 };
                const auto ior = settings.ior;
                const auto f0 = 0.04;

                // The view runs straight along -z, so n.z is the cosine of the angle of incidence.
                // f0 is fixed, so changing settings.ior alters the bending but not the strength of
                // reflections.
                const auto fresnel = schlick (n.z, f0);
                auto colour = studio (reflect (view, n)) * fresnel;

                Vec3 inside;
                if (refract (view, n, 1.0 / ior, inside))
                {
                    // Through the ball to its far side.
                    const auto px = x - centre.x, py = y - centre.y;
                    // Lifts the pixel onto the front of the ball. The max keeps rounding near the
                    // rim from putting a negative number under the root.
                    const auto pz = std::sqrt (std::max (0.0, radius * radius - px * px - py * py));
                    const Vec3 p { px, py, pz };
                    // For a point on the sphere and a unit direction, this is the distance to the
                    // second hit. With radius 100, the centre pixel has p = (0, 0, 100) and
                    // direction (0, 0, -1), so t = 200 and q = (0, 0, -100).
                    const auto t = -2.0 * p.dot (inside);
                    const auto q = p + inside * t;

                    double backEdge = 0;
                    // The back reuses the front's facet pattern. Flipping z turns the normal
                    // outwards on the far side.
                    auto nb = facets.normal (facets.facetAt (q.x + centre.x, q.y + centre.y, backEdge));
                    nb.z = -nb.z;

                    // Path length in diameters, so tint is the share of light left after one full
                    // crossing. A tint of 0.9 over half a diameter leaves about 0.95.
                    const auto pathLen = t / (2.0 * radius);
                    const auto tint = settings.tint;
                    const Vec3 absorb { std::pow (tint.x, pathLen), std::pow (tint.y, pathLen),
                                        std::pow (tint.z, pathLen) };

                    // Red, green and blue are bent by slightly different amounts. An ior of 1.5
                    // with a dispersion of 0.04 gives 1.48, 1.50 and 1.52, which produces the
                    // colour fringes.
                    const double spread[] = { -0.5, 0.0, 0.5 };
                    Vec3 light;

                    for (int c = 0; c < 3; ++c)
                    {
                        Vec3 out, env;
                        // The normal is negated to face the ray arriving from inside. A false
                        // result means total internal reflection.
                        if (refract (inside, nb * -1.0, ior + spread[c] * settings.dispersion, out))
                            env = behind (out) * (1.0 - schlick (out.dot (nb), f0));
                        else
                        {
                            // Bounced back inside: it leaves through the front, dimmer.
                            const auto bounced = reflect (inside, nb * -1.0);
                            // The z sign is forced negative because behind() places its window and
                            // cards in that direction.
                            env = behind (Vec3 { bounced.x, bounced.y, -std::abs (bounced.z) }) * 0.55;
                        }

                        (c == 0 ? light.x : c == 1 ? light.y : light.z) = (c == 0 ? env.x : c == 1 ? env.y : env.z);
                    }

                    // The far facets' edges show faintly through the glass.
                    light += Vec3 { 0.9, 0.95, 1.0 } * (0.10 * std::exp (-backEdge * backEdge / 2.0));
                    colour += light * absorb * (1.0 - fresnel);
                }

                // Polished facet edges: a bright line with a slightly darker shoulder.
                colour = colour * (1.0 - 0.22 * std::exp (-std::pow ((edge - 2.6) / 1.4, 2.0)));
                colour += Vec3 { 0.95, 0.98, 1.0 } * (0.42 * std::exp (-edge * edge / 1.1));

                // The silhouette: a thin dark line outside a bright rim.
                colour += Vec3 { 0.9, 0.95, 1.0 } * (0.35 * std::exp (-std::pow ((outlineEdge - 3.5) / 2.0, 2.0)));
                // Applied last so that it darkens the highlights as well. On the outline 40
                // percent of the light is left, while at 3.5 pixels, where the rim peaks, the loss
                // is negligible.
                colour = colour * (1.0 - 0.6 * std::exp (-outlineEdge * outlineEdge / 2.0));

                return colour;
            }
        };
    }

    juce::Image renderCrystalLens (const LensSettings& s)
    {
        // A software image keeps its pixels in plain memory in RGB layout, which the direct pixel
        // writes below rely on.
        juce::Image image (juce::Image::RGB, s.size, s.size, true, juce::SoftwareImageType());

        auto minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const auto& p : s.outline)
        {
            minX = std::min (minX, p.x);
            maxX = std::max (maxX, p.x);
            minY = std::min (minY, p.y);
            maxY = std::max (maxY, p.y);
        }

        // The middle of the bounding box, not the average of the points, so unevenly spaced
        // outline points don't shift it.
        const juce::Point<double> centre { (minX + maxX) * 0.5, (minY + maxY) * 0.5 };
        auto radius = 0.0;
        for (const auto& p : s.outline)
            radius = std::max (radius, p.getDistanceFrom (centre));
        // The extra one percent keeps outline points off the ball's very rim. An outline radius of
        // 200 becomes 202, which leaves a depth of about 28 there instead of zero.
        radius *= 1.01;

        const Crystal crystal (s, centre, radius);
        const auto ss = std::max (1, s.supersampling);
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        // Each call reads the shared crystal and settings and writes just the pixels of row y,
        // with its working values local. Keep it that way, so rows don't depend on one another.
        forEachRow (
            s.size,
            [&] (int y)
            {
                for (int x = 0; x < s.size; ++x)
                {
                    const auto cxp = x + 0.5, cyp = y + 0.5;
                    const auto inside = insidePolygon (s.outline, cxp, cyp);
                    const auto edgeDist = polygonEdgeDistance (s.outline, cxp, cyp);

                    // The checkerboard, with the ball's soft shadow falling to the lower right.
                    const auto checker =
                        (((int) std::floor (x / (double) s.square) + (int) std::floor (y / (double) s.square)) & 1) == 0
                            ? s.light
                            : s.dark;
                    // Looking up the outline 30 pixels left and 42 up moves the shadow the same
                    // amount right and down.
                    const auto sx = cxp - 30.0, sy = cyp - 42.0;
                    const auto shadowDist = insidePolygon (s.outline, sx, sy) ? -polygonEdgeDistance (s.outline, sx, sy)
                                                                              : polygonEdgeDistance (s.outline, sx, sy);
                    // The signed distance is negative inside the shifted outline. The ground keeps
                    // 78 percent of its light from 120 pixels inside, and full light from 90
                    // pixels outside.
                    const auto shadow = 1.0 - 0.22 * (1.0 - smoothstep (-120.0, 90.0, shadowDist));
                    const Vec3 ground { toLinear (checker.x) * shadow, toLinear (checker.y) * shadow,
                                        toLinear (checker.z) * shadow };

                    Vec3 result;

                    // A pixel's corner is about 0.71 from its centre, so beyond a distance of 1 no
                    // sample could fall inside the outline.
                    if (! inside && edgeDist > 1.0)
                    {
                        result = ground;
                    }
                    else
                    {
                        Vec3 sum;
                        int covered = 0;

                        for (int j = 0; j < ss; ++j)
                            for (int i = 0; i < ss; ++i)
                            {
                                // Samples sit at the centres of an even grid: with ss = 2 they are
                                // at 0.25 and 0.75 of the pixel.
                                const auto px = x + (i + 0.5) / ss, py = y + (j + 0.5) / ss;
                                if (! insidePolygon (s.outline, px, py))
                                    continue;
                                // Each sample is tone-mapped before averaging, so one very bright
                                // glint can't swamp the rest of its pixel.
                                const auto c = crystal.shade (px, py, polygonEdgeDistance (s.outline, px, py));
                                // A cool grade: the glass never comes out neutral grey like the board.
                                sum += Vec3 { toneMap (c.x * 1.5) * 0.94, toneMap (c.y * 1.5) * 0.98,
                                              toneMap (c.z * 1.5) };
                                ++covered;
                            }

                        // With ss = 4 and 12 samples inside, the crystal sum is divided by 16 and
                        // the ground fills the remaining 0.25. With none inside, the pixel is
                        // plain ground.
                        const auto k = 1.0 / (ss * ss);
                        const auto uncovered = 1.0 - covered * k;
                        // Tone-mapped crystal over linear ground is close enough for a sub-pixel seam.
                        result = sum * k + ground * uncovered;
                    }

                    auto* p = reinterpret_cast<juce::PixelRGB*> (data.getPixelPointer (x, y));
                    p->setARGB (255, toByte (result.x), toByte (result.y), toByte (result.z));
                }
            });

        return image;
    }
}
