package geo.shapes {
    import geo.Point3;
    public class Box {
        private var a:Point3, b:Point3;
        public function Box(a:Point3, b:Point3) { this.a = a; this.b = b; }
        public function volume():Number { return (b.x - a.x) * (b.y - a.y) * (b.z - a.z); }
    }
}
