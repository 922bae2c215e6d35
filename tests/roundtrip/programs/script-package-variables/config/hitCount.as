package config {
    public var hitCount:int = 100;
}
