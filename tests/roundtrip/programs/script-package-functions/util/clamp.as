package util {
    public function clamp(value:Number, min:Number = 0, max:Number = 1):Number {
        if (value < min) {
            return min;
        }
        return value > max ? max : value;
    }
}
