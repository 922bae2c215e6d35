package config {
    public function recordHit(n:int = 1):int {
        hitCount += n;
        return hitCount;
    }
}
