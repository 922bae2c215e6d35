package geo {
    public class Point3 {
        public var x:Number, y:Number, z:Number;
        public function Point3(x:Number = 0, y:Number = 0, z:Number = 0) { this.x = x; this.y = y; this.z = z; }
        public function sum():Number { return x + y + z; }
        public function toString():String { return "(" + x + "," + y + "," + z + ")"; }
    }
}
