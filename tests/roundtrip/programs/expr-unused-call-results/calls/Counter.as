package calls {
    public class Counter {
        public static var hits:int = 0;
        public var total:int = 0;
        public function bump(n:int):int { total += n; return total; }
        public static function staticBump():Boolean { hits++; return hits > 1; }
    }
}
