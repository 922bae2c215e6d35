package config {
    public const VERSION:String = "2." + (3 + 4);
}
