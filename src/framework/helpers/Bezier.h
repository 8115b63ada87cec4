/*
 * Evaluates cubic, linear and quadratic curves directly from their weights, which add up to 1. The
 * curve starts at the first point for t = 0 and ends at the last for t = 1.
 */
#pragma once
// Points on Bezier curves of 3D points; t is not clamped.
#include <glm/glm.hpp>

class Bezier {
public:
    // Here t comes last; in the other two it comes first.
    static glm::vec3 BezierPathCalculation(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                           const glm::vec3& p3, float t) {
        const float u = 1.0f - t;
        // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
        return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
    }
    static glm::vec3 CalculateLinearBezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1) { return p0 + (p1 - p0) * t; }
    static glm::vec3 CalculateQuadraticBezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) {
        const float u = 1.0f - t;
        return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
    }
};
