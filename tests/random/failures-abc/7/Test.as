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
				trace("r0 " + m0(7));
			}
			catch(e:*)
			{
				trace("x0 " + e);
			}
			trace("end");
		}

		public function m0(param1:int) : int
		{
			var _loc_2:int = -2 + param1;
			var _loc_3:int = 0;
			var _loc_4:int = 6;
			_loc_4--;
			if(_loc_4 > 0)
			{
				trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
						trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
						_loc_4--;
						if(_loc_4 > 0)
						{
							trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
							continue;
							_loc_4--;
							if(_loc_4 > 0)
							{
								trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
								_loc_4--;
								if(_loc_4 > 0)
								{
									trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
									continue;
									_loc_4--;
									if(_loc_4 > 0)
									{
										trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
										_loc_4--;
										if(_loc_4 > 0)
										{
											trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
											continue;
											_loc_4--;
											if(_loc_4 > 0)
											{
												trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
												_loc_4--;
												if(_loc_4 > 0)
												{
													trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
													continue;
													_loc_4--;
													if(_loc_4 > 0)
													{
														trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
														_loc_4--;
														if(_loc_4 > 0)
														{
															trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
															continue;
															_loc_4--;
															if(_loc_4 > 0)
															{
																trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																_loc_4--;
																if(_loc_4 > 0)
																{
																	trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																	continue;
																	_loc_4--;
																	if(_loc_4 > 0)
																	{
																		trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																		_loc_4--;
																		if(_loc_4 > 0)
																		{
																			trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																			continue;
																			_loc_4--;
																			if(_loc_4 > 0)
																			{
																				trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																				_loc_4--;
																				if(_loc_4 > 0)
																				{
																					trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																					continue;
																					_loc_4--;
																					if(_loc_4 > 0)
																					{
																						trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																						_loc_4--;
																						if(_loc_4 > 0)
																						{
																							trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																							continue;
																							_loc_4--;
																							if(_loc_4 > 0)
																							{
																								trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																								_loc_4--;
																								if(_loc_4 > 0)
																								{
																									trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																									continue;
																									_loc_4--;
																									if(_loc_4 > 0)
																									{
																										trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																										_loc_4--;
																										if(_loc_4 > 0)
																										{
																											trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																											continue;
																											_loc_4--;
																											if(_loc_4 > 0)
																											{
																												trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																												_loc_4--;
																												if(_loc_4 > 0)
																												{
																													trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																													continue;
																													_loc_4--;
																													if(_loc_4 > 0)
																													{
																														trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																														_loc_4--;
																														if(_loc_4 > 0)
																														{
																															trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																															continue;
																															_loc_4--;
																															if(_loc_4 > 0)
																															{
																																trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																_loc_4--;
																																if(_loc_4 > 0)
																																{
																																	trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																	continue;
																																	_loc_4--;
																																	if(_loc_4 > 0)
																																	{
																																		trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																		_loc_4--;
																																		if(_loc_4 > 0)
																																		{
																																			trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																			continue;
																																			_loc_4--;
																																			if(_loc_4 > 0)
																																			{
																																				trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																				_loc_4--;
																																				if(_loc_4 > 0)
																																				{
																																					trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																					continue;
																																					_loc_4--;
																																					if(_loc_4 > 0)
																																					{
																																						trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																						_loc_4--;
																																						if(_loc_4 > 0)
																																						{
																																							trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																							continue;
																																							_loc_4--;
																																							if(_loc_4 > 0)
																																							{
																																								trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																								_loc_4--;
																																								if(_loc_4 > 0)
																																								{
																																									trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																									continue;
																																									_loc_4--;
																																									if(_loc_4 > 0)
																																									{
																																										trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																										_loc_4--;
																																										if(_loc_4 > 0)
																																										{
																																											trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																											continue;
																																											_loc_4--;
																																											if(_loc_4 > 0)
																																											{
																																												trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																												_loc_4--;
																																												if(_loc_4 > 0)
																																												{
																																													trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																													continue;
																																													_loc_4--;
																																													if(_loc_4 > 0)
																																													{
																																														trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																														_loc_4--;
																																														if(_loc_4 > 0)
																																														{
																																															trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																															continue;
																																															_loc_4--;
																																															if(_loc_4 > 0)
																																															{
																																																trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																_loc_4--;
																																																if(_loc_4 > 0)
																																																{
																																																	trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																	continue;
																																																	_loc_4--;
																																																	if(_loc_4 > 0)
																																																	{
																																																		trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																		_loc_4--;
																																																		if(_loc_4 > 0)
																																																		{
																																																			trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																			continue;
																																																			_loc_4--;
																																																			if(_loc_4 > 0)
																																																			{
																																																				trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																				_loc_4--;
																																																				if(_loc_4 > 0)
																																																				{
																																																					trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																					continue;
																																																					_loc_4--;
																																																					if(_loc_4 > 0)
																																																					{
																																																						trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																						_loc_4--;
																																																						if(_loc_4 > 0)
																																																						{
																																																							trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																							continue;
																																																							_loc_4--;
																																																							if(_loc_4 > 0)
																																																							{
																																																								trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																								_loc_4--;
																																																								if(_loc_4 > 0)
																																																								{
																																																									trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																									continue;
																																																									_loc_4--;
																																																									if(_loc_4 > 0)
																																																									{
																																																										trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																										_loc_4--;
																																																										if(_loc_4 > 0)
																																																										{
																																																											trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																											continue;
																																																											_loc_4--;
																																																											if(_loc_4 > 0)
																																																											{
																																																												trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																												_loc_4--;
																																																												if(_loc_4 > 0)
																																																												{
																																																													trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																													continue;
																																																													_loc_4--;
																																																													if(_loc_4 > 0)
																																																													{
																																																														trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																														_loc_4--;
																																																														if(_loc_4 > 0)
																																																														{
																																																															trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																															continue;
																																																															_loc_4--;
																																																															if(_loc_4 > 0)
																																																															{
																																																																trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																																_loc_4--;
																																																																if(_loc_4 > 0)
																																																																{
																																																																	trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																																	continue;
																																																																	_loc_4--;
																																																																	if(_loc_4 > 0)
																																																																	{
																																																																		trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																																		_loc_4--;
																																																																		if(_loc_4 > 0)
																																																																		{
																																																																			trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																																			continue;
																																																																			_loc_4--;
																																																																			if(_loc_4 > 0)
																																																																			{
																																																																				trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																																				_loc_4--;
																																																																				if(_loc_4 > 0)
																																																																				{
																																																																					trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																																					continue;
																																																																					_loc_4--;
																																																																					if(_loc_4 > 0)
																																																																					{
																																																																						trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																																						_loc_4--;
																																																																						if(_loc_4 > 0)
																																																																						{
																																																																							trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																																							continue;
																																																																							_loc_4--;
																																																																							if(_loc_4 > 0)
																																																																							{
																																																																								trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																																								_loc_4--;
																																																																								if(_loc_4 > 0)
																																																																								{
																																																																									trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																																									continue;
																																																																									_loc_4--;
																																																																									if(_loc_4 > 0)
																																																																									{
																																																																										trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																																										_loc_4--;
																																																																										if(_loc_4 > 0)
																																																																										{
																																																																											trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																																											continue;
																																																																											_loc_4--;
																																																																											if(_loc_4 > 0)
																																																																											{
																																																																												trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																																												_loc_4--;
																																																																												if(_loc_4 > 0)
																																																																												{
																																																																													trace((("m0 b0 " + _loc_2) + " ") + _loc_3);
																																																																													continue;
																																																																													_loc_4--;
																																																																													if(_loc_4 > 0)
																																																																													{
																																																																														trace((("m0 b3 " + _loc_2) + " ") + _loc_3);
																																																																														_loc_4--;
																																																																														if(_loc_4 > 0)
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
				_loc_4--;
				if(_loc_4 > 0)
				{
				}
			}
		}
	}
}
