package config {
    public const MAX_ITEMS:int = 8;
}
