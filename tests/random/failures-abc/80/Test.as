package 
{
	import flash.display.*;

	public class Test extends Sprite
	{
		public var state:int;

		public function Test()
		{
			super();
			try
			{
				trace("r1 " + m1(2));
			}
			catch(e:*)
			{
				trace("x1 " + e);
			}
			trace("end");
		}

		public function m1(param1:int) : int
		{
			var _loc_2:int = 12 + param1;
			var _loc_3:int = -3;
			var _loc_4:int = 8;
			var _loc_5:int = 17;
			_loc_5--;
			if(_loc_5 > 0)
			{
				trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
				_loc_5--;
				if(_loc_5 > 0)
				{
					trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
					_loc_5--;
					if(_loc_5 > 0)
					{
						trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
						_loc_5--;
						if(_loc_5 > 0)
						{
							trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
							_loc_5--;
							if(_loc_5 > 0)
							{
								trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
								_loc_5--;
								if(_loc_5 > 0)
								{
									trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
									_loc_5--;
									if(_loc_5 > 0)
									{
										trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
										_loc_5--;
										if(_loc_5 > 0)
										{
											trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
											_loc_5--;
											if(_loc_5 > 0)
											{
												trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
												_loc_5--;
												if(_loc_5 > 0)
												{
													trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
													_loc_5--;
													if(_loc_5 > 0)
													{
														trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
														_loc_5--;
														if(_loc_5 > 0)
														{
															trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
															_loc_5--;
															if(_loc_5 > 0)
															{
																trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																_loc_5--;
																if(_loc_5 > 0)
																{
																	trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																	_loc_5--;
																	if(_loc_5 > 0)
																	{
																		trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																		_loc_5--;
																		if(_loc_5 > 0)
																		{
																			trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																			_loc_5--;
																			if(_loc_5 > 0)
																			{
																				trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																				_loc_5--;
																				if(_loc_5 > 0)
																				{
																					trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																					_loc_5--;
																					if(_loc_5 > 0)
																					{
																						trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																						_loc_5--;
																						if(_loc_5 > 0)
																						{
																							trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																							_loc_5--;
																							if(_loc_5 > 0)
																							{
																								trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																								_loc_5--;
																								if(_loc_5 > 0)
																								{
																									trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																									_loc_5--;
																									if(_loc_5 > 0)
																									{
																										trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																										_loc_5--;
																										if(_loc_5 > 0)
																										{
																											trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																											_loc_5--;
																											if(_loc_5 > 0)
																											{
																												trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																												_loc_5--;
																												if(_loc_5 > 0)
																												{
																													trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																													_loc_5--;
																													if(_loc_5 > 0)
																													{
																														trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																														_loc_5--;
																														if(_loc_5 > 0)
																														{
																															trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																															_loc_5--;
																															if(_loc_5 > 0)
																															{
																																trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																_loc_5--;
																																if(_loc_5 > 0)
																																{
																																	trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																	_loc_5--;
																																	if(_loc_5 > 0)
																																	{
																																		trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																		_loc_5--;
																																		if(_loc_5 > 0)
																																		{
																																			trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																			_loc_5--;
																																			if(_loc_5 > 0)
																																			{
																																				trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																				_loc_5--;
																																				if(_loc_5 > 0)
																																				{
																																					trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																					_loc_5--;
																																					if(_loc_5 > 0)
																																					{
																																						trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																						_loc_5--;
																																						if(_loc_5 > 0)
																																						{
																																							trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																							_loc_5--;
																																							if(_loc_5 > 0)
																																							{
																																								trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																								_loc_5--;
																																								if(_loc_5 > 0)
																																								{
																																									trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																									_loc_5--;
																																									if(_loc_5 > 0)
																																									{
																																										trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																										_loc_5--;
																																										if(_loc_5 > 0)
																																										{
																																											trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																											_loc_5--;
																																											if(_loc_5 > 0)
																																											{
																																												trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																												_loc_5--;
																																												if(_loc_5 > 0)
																																												{
																																													trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																													_loc_5--;
																																													if(_loc_5 > 0)
																																													{
																																														trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																														_loc_5--;
																																														if(_loc_5 > 0)
																																														{
																																															trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																															_loc_5--;
																																															if(_loc_5 > 0)
																																															{
																																																trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																																_loc_5--;
																																																if(_loc_5 > 0)
																																																{
																																																	trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																																	_loc_5--;
																																																	if(_loc_5 > 0)
																																																	{
																																																		trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																																		_loc_5--;
																																																		if(_loc_5 > 0)
																																																		{
																																																			trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																																			_loc_5--;
																																																			if(_loc_5 > 0)
																																																			{
																																																				trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																																				_loc_5--;
																																																				if(_loc_5 > 0)
																																																				{
																																																					trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																																					_loc_5--;
																																																					if(_loc_5 > 0)
																																																					{
																																																						trace((((("m1 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
																																																						_loc_5--;
																																																						if(_loc_5 > 0)
																																																						{
																																																							// TODO: decoding stopped: this body does not come to an end
																																																						}
																																																					}
																																																				}
																																																			}
																																																		}
																																																	}
																																																}
																																															}
																																														}
																																													}
																																												}
																																											}
																																										}
																																									}
																																								}
																																							}
																																						}
																																					}
																																				}
																																			}
																																		}
																																	}
																																}
																															}
																														}
																													}
																												}
																											}
																										}
																									}
																								}
																							}
																						}
																					}
																				}
																			}
																		}
																	}
																}
															}
														}
													}
												}
											}
										}
									}
								}
							}
						}
					}
				}
			}
		}
	}
}
